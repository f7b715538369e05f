// Text in fixed character cells, scaled from the system font's 8-by-16 glyphs.
#include "platform/render/text_painter.h"

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/render/system_font.h"
#include "platform/user/window_inspect.h"

namespace pellam::platform::render {

// Turns a font handle into cell measures, then measures, splits and draws text in cells of equal
// width. Measuring and drawing count a tab as the same number of cells, so their widths agree.
// mnemonicText gives the underline as an index into the stripped text and wrapLines gives each
// line's start in its input, which together tell a caller which line holds the underlined
// character.
TextFont textFontOf(HFONT font)
{
    FontInfo info{};
    if (font == 0 || !fontInfo(font, &info)) fontInfo(systemFont(), &info);
    TextFont out;
    // A size of zero or less is replaced, because the cell's width and height are used as divisors
    // later.
    out.cellWidth = info.cell.width > 0 ? info.cell.width : kSystemFontWidth;
    out.cellHeight = info.cell.height > 0 ? info.cell.height : kSystemFontHeight;
    out.bold = info.weight >= 700;
    out.italic = info.italic;
    out.underline = info.underline;
    return out;
}

TextFont windowTextFont(HWND window)
{
    return textFontOf(windowFont(window));
}

int textWidth(std::string_view text, const TextFont& font)
{
    int cells = 0;
    for (const char c : text) cells += c == '\t' ? kTabCells : 1;
    return cells * font.cellWidth;
}

namespace {

void drawGlyph(const Canvas& canvas, int x, int y, unsigned char c, const TextFont& font, Colour colour)
{
    const uint8_t* rows = kSystemFontGlyphs[c];
    const int w = font.cellWidth, h = font.cellHeight;
    for (int py = 0; py < h; ++py) {
        // Glyph rows are repeated or skipped to fit the cell: at 24 pixels high, rows 3 and 4 both
        // read glyph row 2. Columns are scaled the same way below.
        const uint8_t bits = rows[py * kGlyphHeight / h];
        if (bits == 0) continue;
        // Italic leans the upper rows right by up to a quarter of the cell's height.
        const int lean = font.italic ? (h - 1 - py) / 4 : 0;
        for (int px = 0; px < w; ++px) {
            if (!(bits & (0x80 >> (px * kGlyphWidth / w)))) continue;
            canvas.pixel(x + px + lean, y + py, colour);
            // Bold repeats each pixel one to the right; the advance to the next cell stays the
            // same.
            if (font.bold) canvas.pixel(x + px + lean + 1, y + py, colour);
        }
    }
}

}  // namespace

int drawText(const Canvas& canvas, int x, int y, std::string_view text, const TextFont& font, Colour colour,
             int underlined)
{
    int at = x;
    // The underline lies an eighth of the cell above its bottom, at least one pixel: 14 rows down
    // in a cell of 16.
    const int underlineY = y + font.cellHeight - std::max(1, font.cellHeight / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // The byte must be unsigned, as it indexes the glyph table and may be above 127.
        const auto c = static_cast<unsigned char>(text[i]);
        const int advance = c == '\t' ? kTabCells * font.cellWidth : font.cellWidth;
        if (c != '\t') drawGlyph(canvas, at, y, c, font, colour);
        if (font.underline || static_cast<int>(i) == underlined) canvas.horizontal(at, underlineY, advance, colour);
        at += advance;
    }
    return at - x;
}

MnemonicText mnemonicText(std::string_view text)
{
    MnemonicText out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "Sa&ve && E&xit" becomes "Save & Exit" with index 2: a doubled mark gives one "&", the
        // first mnemonic wins, and a lone "&" at the very end is kept.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && out.underlined < 0) out.underlined = static_cast<int>(out.text.size());
        }
        out.text += text[i];
    }
    return out;
}

std::vector<TextLine> wrapLines(std::string_view text, int columns)
{
    // At least one column, so that each pass of the inner loop shortens the line.
    columns = std::max(1, columns);
    std::vector<TextLine> lines;
    size_t start = 0;
    // Equality is allowed so that empty text, or text ending in a line break, still yields a last
    // empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (static_cast<int>(line.size()) > columns) {
            // The search includes the position just past the limit, so "hello world" at 5 columns
            // splits into "hello" and "world", the second starting at 6.
            size_t cut = line.rfind(' ', static_cast<size_t>(columns));
            // A word longer than the line is cut at the limit, and a blank in front is not used,
            // as it would give an empty line.
            if (cut == std::string_view::npos || cut == 0) cut = static_cast<size_t>(columns);
            lines.push_back({std::string(line.substr(0, cut)), static_cast<size_t>(line.data() - text.data())});
            line.remove_prefix(cut);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        }
        lines.push_back({std::string(line), static_cast<size_t>(line.data() - text.data())});
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace pellam::platform::render
