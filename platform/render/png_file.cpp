// PNG writing and reading with libpng's simplified API.
#include "platform/render/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace pellam::platform::render {

namespace {

// Converts between 0xRRGGBB colours and packed three-byte pixels, and leaves the file format to
// libpng. Writing and reading both start from a zeroed png_image and report failure by returning
// false, with the path and a reason in the error string when the caller passed one.
void setError(std::string* error, const std::string& path, const char* what)
{
    if (error != nullptr) *error = path + ": " + what;
}

}  // namespace

bool writePng(const std::string& path, const PixelBuffer& picture, std::string* error)
{
    if (picture.width() <= 0 || picture.height() <= 0) {
        setError(error, path, "empty picture");
        return false;
    }
    // Three bytes for each pixel and no padding between rows, which matches the row stride of 0
    // given to libpng below.
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width()) * picture.height() * 3);
    size_t at = 0;
    for (const Colour c : picture.pixels()) {
        // Shifting makes the byte order the same on every machine: 0x102030 is stored as 10, 20,
        // 30 in hexadecimal.
        rgb[at++] = static_cast<uint8_t>(c >> 16);
        rgb[at++] = static_cast<uint8_t>(c >> 8);
        rgb[at++] = static_cast<uint8_t>(c);
    }
    png_image image;
    // libpng needs the structure cleared and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        setError(error, path, image.message[0] != '\0' ? image.message : "cannot write");
        return false;
    }
    return true;
}

bool readPng(const std::string& path, PixelBuffer* picture, std::string* error)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        setError(error, path, image.message[0] != '\0' ? image.message : "cannot read");
        return false;
    }
    // The format is chosen after the header is read and before the buffer is sized, since
    // PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        setError(error, path, image.message[0] != '\0' ? image.message : "cannot read");
        png_image_free(&image);
        return false;
    }
    // The picture is built aside and moved out at the end, so a failed read leaves the caller's
    // picture as it was.
    PixelBuffer out(static_cast<int>(image.width), static_cast<int>(image.height));
    size_t at = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x, at += 3)
            out.at(x, y) = (static_cast<Colour>(rgb[at]) << 16) | (rgb[at + 1] << 8) | rgb[at + 2];
    *picture = std::move(out);
    return true;
}

}  // namespace pellam::platform::render
