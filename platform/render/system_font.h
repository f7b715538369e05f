// The glyphs of the system font: 8 by 16 pixels, one for each byte of the character set. The
// data is made at build time by tools/psf_to_cpp.cpp from a console font of the system's
// packages (console-setup-linux's Lat15-VGA16), into the build tree; nothing of it is kept in
// the sources.
#pragma once

#include <cstdint>

namespace pellam::platform::render {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// Row y of a glyph; bit 7 is the leftmost pixel. Bytes without a glyph are blank.
extern const uint8_t kSystemFontGlyphs[256][kGlyphHeight];

}  // namespace pellam::platform::render
