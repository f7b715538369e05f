// PNG files of pictures, through libpng (png_file.cpp).
#pragma once

#include <string>

#include "platform/platform_api.h"
#include "platform/render/pixel_buffer.h"

namespace pellam::platform::render {

// Writes an 8-bit RGB PNG; false with `error` saying why (the file cannot be made, ...).
PLATFORM_EXPORT bool writePng(const std::string& path, const PixelBuffer& picture, std::string* error = nullptr);
// Reads a PNG of any kind as RGB (alpha dropped); false with `error` saying why.
PLATFORM_EXPORT bool readPng(const std::string& path, PixelBuffer* picture, std::string* error = nullptr);

}  // namespace pellam::platform::render
