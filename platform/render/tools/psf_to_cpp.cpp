// Build-time tool: turns a PSF console font of 8 by 16 pixel glyphs (as Debian's console fonts
// ship it, gzip-compressed or not) into a C++ source holding one glyph for each of the 256 bytes
// of the system's character set (ISO 8859-1), found through the font's Unicode table.
//
//     psf_to_cpp FONT.psf[.gz] OUTPUT.cpp
//
// Bytes without a glyph in the font (control codes, and characters the font lacks) get a blank
// cell. Exits non-zero with a message when the font cannot be read or is not 8 by 16.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 16;

bool readAll(const char* path, std::vector<uint8_t>& bytes)
{
    gzFile file = gzopen(path, "rb");  // reads plain files as they are
    if (file == nullptr) return false;
    uint8_t chunk[4096];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    gzclose(file);
    return got == 0;
}

uint32_t little32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

struct Font {
    std::vector<std::vector<uint8_t>> glyphs;
    std::map<uint32_t, size_t> glyphOfCodePoint;
};

// Decodes one UTF-8 code point of a PSF2 table; false at a malformed byte.
bool nextUtf8(const std::vector<uint8_t>& b, size_t& at, uint32_t& cp)
{
    const uint8_t lead = b[at++];
    int more = 0;
    if (lead < 0x80) { cp = lead; return true; }
    if ((lead & 0xE0) == 0xC0) cp = lead & 0x1F, more = 1;
    else if ((lead & 0xF0) == 0xE0) cp = lead & 0x0F, more = 2;
    else if ((lead & 0xF8) == 0xF0) cp = lead & 0x07, more = 3;
    else return false;
    while (more-- > 0) {
        if (at >= b.size() || (b[at] & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b[at++] & 0x3F);
    }
    return true;
}

bool parsePsf1(const std::vector<uint8_t>& b, Font& font, std::string& error)
{
    const uint8_t mode = b[2];
    const size_t height = b[3];
    const size_t count = (mode & 1) ? 512 : 256;
    if (height != kHeight) return error = "glyphs are not 16 pixels high", false;
    if (b.size() < 4 + count * height) return error = "truncated font", false;
    for (size_t g = 0; g < count; ++g)
        font.glyphs.emplace_back(b.begin() + 4 + g * height, b.begin() + 4 + (g + 1) * height);
    if (!(mode & 2)) {  // no table: glyph n is byte n
        for (size_t g = 0; g < 256; ++g) font.glyphOfCodePoint[g] = g;
        return true;
    }
    size_t at = 4 + count * height;
    for (size_t g = 0; g < count && at + 1 < b.size(); ++g) {
        bool inSequence = false;
        while (at + 1 < b.size()) {
            const uint32_t cp = b[at] | (b[at + 1] << 8);
            at += 2;
            if (cp == 0xFFFF) break;
            if (cp == 0xFFFE) inSequence = true;
            else if (!inSequence) font.glyphOfCodePoint.emplace(cp, g);
        }
    }
    return true;
}

bool parsePsf2(const std::vector<uint8_t>& b, Font& font, std::string& error)
{
    if (b.size() < 32) return error = "truncated header", false;
    const uint32_t headerSize = little32(b, 8), flags = little32(b, 12), count = little32(b, 16);
    const uint32_t glyphSize = little32(b, 20), height = little32(b, 24), width = little32(b, 28);
    if (width != kWidth || height != kHeight || glyphSize != kHeight)
        return error = "glyphs are not 8 by 16 pixels", false;
    if (b.size() < headerSize + static_cast<size_t>(count) * glyphSize) return error = "truncated font", false;
    for (size_t g = 0; g < count; ++g)
        font.glyphs.emplace_back(b.begin() + headerSize + g * glyphSize, b.begin() + headerSize + (g + 1) * glyphSize);
    if (!(flags & 1)) {
        for (size_t g = 0; g < 256 && g < count; ++g) font.glyphOfCodePoint[g] = g;
        return true;
    }
    size_t at = headerSize + static_cast<size_t>(count) * glyphSize;
    for (size_t g = 0; g < count && at < b.size(); ++g) {
        bool inSequence = false;
        while (at < b.size()) {
            if (b[at] == 0xFF) { ++at; break; }
            if (b[at] == 0xFE) { ++at; inSequence = true; continue; }
            uint32_t cp = 0;
            if (!nextUtf8(b, at, cp)) return error = "bad Unicode table", false;
            if (!inSequence) font.glyphOfCodePoint.emplace(cp, g);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: psf_to_cpp FONT.psf[.gz] OUTPUT.cpp\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!readAll(argv[1], bytes) || bytes.size() < 4) {
        std::fprintf(stderr, "psf_to_cpp: cannot read %s\n", argv[1]);
        return 1;
    }
    Font font;
    std::string error = "not a PSF font";
    bool ok = false;
    if (bytes[0] == 0x36 && bytes[1] == 0x04) ok = parsePsf1(bytes, font, error);
    else if (bytes.size() >= 32 && little32(bytes, 0) == 0x864AB572) ok = parsePsf2(bytes, font, error);
    if (!ok) {
        std::fprintf(stderr, "psf_to_cpp: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Generated by psf_to_cpp from " << argv[1] << "; do not edit.\n"
        << "#include \"platform/render/system_font.h\"\n\n"
        << "namespace pellam::platform::render {\n\n"
        << "const uint8_t kSystemFontGlyphs[256][16] = {\n";
    for (uint32_t c = 0; c < 256; ++c) {
        const auto found = c < 0x20 || c == 0x7F ? font.glyphOfCodePoint.end() : font.glyphOfCodePoint.find(c);
        out << "    {";
        for (int row = 0; row < kHeight; ++row) {
            const int bits = found != font.glyphOfCodePoint.end() ? font.glyphs[found->second][row] : 0;
            out << (row ? "," : "") << bits;
        }
        out << "},\n";
    }
    out << "};\n\n}  // namespace pellam::platform::render\n";
    return out.good() ? 0 : 1;
}
