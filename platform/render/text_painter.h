// Drawing text in a font's character cell, and the "&" mnemonics of control texts
// (text_painter.cpp).
//
// Every font is a fixed cell (gdi.h): the system font's glyphs are drawn scaled to the cell, so a
// text takes exactly the width GetTextExtent measures for it (a tab 8 cells, as there).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_api.h"
#include "platform/render/pixel_buffer.h"
#include "platform/win_user_types.h"

namespace pellam::platform::render {

struct TextFont {
    int cellWidth = 8;
    int cellHeight = 16;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The cell and look of a font handle (the system font for 0 or a bad handle).
PLATFORM_EXPORT TextFont textFontOf(HFONT font);
// The font a window draws with: its WM_SETFONT font, else the system font.
PLATFORM_EXPORT TextFont windowTextFont(HWND window);

// Width in pixels of a text in the font, as GetTextExtent gives it.
PLATFORM_EXPORT int textWidth(std::string_view text, const TextFont& font);

// Draws one line of text with its cell's top left at (x, y); returns the width drawn.
// `underlined` is the index of a character to underline (a mnemonic), or -1.
PLATFORM_EXPORT int drawText(const Canvas& canvas, int x, int y, std::string_view text, const TextFont& font, Colour colour,
             int underlined = -1);

// A control text with its mnemonic marks taken out: "&x" underlines x, "&&" is one "&".
struct MnemonicText {
    std::string text;
    int underlined = -1;  // index in text of the mnemonic character, or -1
};
PLATFORM_EXPORT MnemonicText mnemonicText(std::string_view text);

// Breaks a text into lines at "\n" (a "\r" before it is dropped) and, where a line is wider
// than `columns` characters, at the last blank that fits (or at `columns` when none does), as
// a static text does.
struct TextLine {
    std::string text;
    size_t start = 0;  // index of its first character in the whole text
};
PLATFORM_EXPORT std::vector<TextLine> wrapLines(std::string_view text, int columns);

}  // namespace pellam::platform::render
