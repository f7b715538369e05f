// STATIC: text left, centred or right (wrapped at blanks unless SS_LEFTNOWORDWRAP or
// SS_SIMPLE), "&" mnemonics underlined unless SS_NOPREFIX; rectangles and frames; icons.
#include "platform/render/control_painters.h"

#include "platform/render/look.h"
#include "platform/render/pictures.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

namespace {

// Paints a static control according to the kind in the low bits of its style. paintStatic draws
// rectangles, frames and icons itself and sends the other kinds here, after filling the
// background. The text is stripped of mnemonic marks, split into lines, and drawn from the top
// down, each line placed by its own width.
void paintText(const Canvas& canvas, const PaintContext& c, DWORD style, DWORD kind)
{
    const std::string raw = windowText(c.control);
    // Marks are removed before wrapping so that columns count only the characters shown; -1 means
    // no underline.
    const MnemonicText shown = (style & SS_NOPREFIX) ? MnemonicText{raw, -1} : mnemonicText(raw);
    const Colour ink = c.enabled ? colour::kText : colour::kGrayText;
    const bool wrap = kind != SS_LEFTNOWORDWRAP && kind != SS_SIMPLE;
    // Without wrapping, the limit is one more than the text's length, so only line breaks in the
    // text divide it.
    const int columns = wrap ? c.width / c.font.cellWidth : static_cast<int>(shown.text.size()) + 1;
    int y = 0;
    for (const TextLine& line : wrapLines(shown.text, columns)) {
        if (y >= c.height) break;
        const int width = textWidth(line.text, c.font);
        int x = 0;
        if (kind == SS_CENTER) x = (c.width - width) / 2;
        else if (kind == SS_RIGHT) x = c.width - width;
        // The index counts through the whole text, so the line's start is taken off: 14 in a line
        // starting at 10 gives 4. For the other lines it falls outside and becomes -1.
        const int underlined = shown.underlined - static_cast<int>(line.start);
        drawText(canvas, x, y, line.text, c.font, ink,
                 underlined >= 0 && underlined < static_cast<int>(line.text.size()) ? underlined : -1);
        y += c.font.cellHeight;
    }
}

}  // namespace

void paintStatic(const Canvas& canvas, const PaintContext& c)
{
    const DWORD style = windowStyle(c.control);
    // The kind is a single number, not a set of flags, so it is masked out and compared as a
    // whole.
    const DWORD kind = style & 0x0F;
    const Rect all = c.area();
    switch (kind) {
    case SS_BLACKRECT: canvas.fill(all, colour::kBlack); return;
    case SS_GRAYRECT: canvas.fill(all, colour::kShadow); return;
    case SS_WHITERECT: canvas.fill(all, colour::kWhite); return;
    case SS_BLACKFRAME: canvas.frame(all, colour::kBlack); return;
    case SS_GRAYFRAME:
        if (c.threeD) drawSunken(canvas, all, false);
        else canvas.frame(all, colour::kShadow);
        return;
    case SS_WHITEFRAME: canvas.frame(all, colour::kWhite); return;
    case SS_ICON:
        // The window text serves as the picture's name; an unknown name leaves the area unpainted.
        drawPicture(canvas, all, windowText(c.control));
        return;
    default:
        canvas.fill(all, c.background);
        paintText(canvas, c, style, kind);
    }
}

}  // namespace pellam::platform::render
