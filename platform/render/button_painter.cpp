// BUTTON: push buttons (the default one with a heavier border), check boxes, radio buttons and
// group boxes, in their states: pressed, checked, indeterminate, focused, disabled.
#include "platform/render/control_painters.h"

#include "platform/render/look.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

namespace {

constexpr LRESULT kStatePushed = 0x0004;  // BM_GETSTATE
constexpr int kMarkSize = 12;             // check box and radio button
constexpr int kMarkGap = 4;

Colour inkOf(const PaintContext& c) { return c.enabled ? colour::kText : colour::kGrayText; }

// The caption at (x, y), with the focus mark round it when focused.
void caption(const Canvas& canvas, const PaintContext& c, int x, int y, const MnemonicText& text)
{
    drawText(canvas, x, y, text.text, c.font, inkOf(c), text.underlined);
    if (c.focused && !text.text.empty())
        drawFocusMark(canvas, {x - 2, y, textWidth(text.text, c.font) + 4, c.font.cellHeight});
}

void checkBox(const Canvas& canvas, const Rect& box, const PaintContext& c, LRESULT check, bool pressed)
{
    const Colour inside = pressed || !c.enabled ? colour::kFace : colour::kWindow;
    canvas.fill(box, inside);
    if (c.threeD) drawSunken(canvas, box);
    else canvas.frame(box, colour::kBlack);
    const Rect mark = box.inset(c.threeD ? 3 : 2);
    const Colour ink = check == 2 ? colour::kShadow : inkOf(c);
    if (check == 0) return;
    if (c.threeD) {  // a tick
        for (int i = 0; i < 2; ++i) {
            canvas.line(mark.x, mark.y + mark.height / 2 + i - 1, mark.x + mark.width / 3, mark.bottom() - 2 + i, ink);
            canvas.line(mark.x + mark.width / 3, mark.bottom() - 2 + i, mark.right() - 1, mark.y + i, ink);
        }
    } else {  // a cross
        canvas.line(mark.x, mark.y, mark.right() - 1, mark.bottom() - 1, ink);
        canvas.line(mark.right() - 1, mark.y, mark.x, mark.bottom() - 1, ink);
    }
}

void radioButton(const Canvas& canvas, const Rect& box, const PaintContext& c, bool checked, bool pressed)
{
    const int r = box.width / 2;
    const int cx = box.x + r, cy = box.y + r;
    const Colour inside = pressed || !c.enabled ? colour::kFace : colour::kWindow;
    for (int y = -r; y < r; ++y)
        for (int x = -r; x < r; ++x) {
            const int d = (2 * x + 1) * (2 * x + 1) + (2 * y + 1) * (2 * y + 1);
            const int outer = 4 * r * r, ring = 4 * (r - 1) * (r - 1);
            if (d > outer) continue;
            Colour edge = colour::kBlack;
            if (c.threeD) edge = x + y < 0 ? colour::kShadow : colour::kWhite;
            canvas.pixel(cx + x, cy + y, d > ring ? edge : inside);
        }
    if (!checked) return;
    const int dot = std::max(1, r / 2);
    for (int y = -dot; y < dot; ++y)
        for (int x = -dot; x < dot; ++x)
            if ((2 * x + 1) * (2 * x + 1) + (2 * y + 1) * (2 * y + 1) <= 4 * dot * dot)
                canvas.pixel(cx + x, cy + y, inkOf(c));
}

void groupBox(const Canvas& canvas, const PaintContext& c)
{
    const MnemonicText text = mnemonicText(windowText(c.control));
    const int top = c.font.cellHeight / 2;
    const Rect frame{0, top, c.width, c.height - top};
    if (c.threeD) drawEtchedFrame(canvas, frame);
    else canvas.frame(frame, colour::kBlack);
    if (text.text.empty()) return;
    const int x = c.font.cellWidth;
    canvas.fill({x - 2, 0, textWidth(text.text, c.font) + 4, c.font.cellHeight}, c.background);
    drawText(canvas, x, 0, text.text, c.font, inkOf(c), text.underlined);
}

}  // namespace

void paintPushFace(const Canvas& canvas, const PaintContext& c, bool isDefault, bool pressed, bool heavy)
{
    const Rect all = c.area();
    canvas.fill(all, colour::kFace);
    const int border = isDefault ? 2 : 1;
    for (int i = 0; i < border; ++i) canvas.frame(all.inset(i), colour::kBlack);
    // The corners stay the dialog's, as the rounded 3.x buttons have them.
    for (const auto& [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
        canvas.pixel(x, y, c.background);
    const Rect face = all.inset(border);
    if (pressed) {
        canvas.horizontal(face.x, face.y, face.width, colour::kShadow);
        canvas.vertical(face.x, face.y, face.height, colour::kShadow);
    } else {
        drawRaised(canvas, face, true);
        if (heavy) drawRaised(canvas, face.inset(2), false);
    }
    const MnemonicText text = mnemonicText(windowText(c.control));
    const int shift = pressed ? 1 : 0;
    const int x = (c.width - textWidth(text.text, c.font)) / 2 + shift;
    const int y = (c.height - c.font.cellHeight) / 2 + shift;
    const Canvas inside = canvas.clippedTo(face.inset(2));
    drawText(inside, x, y, text.text, c.font, inkOf(c), text.underlined);
    if (c.focused) drawFocusMark(inside, {std::max(face.x + 2, x - 2), y, textWidth(text.text, c.font) + 4, c.font.cellHeight});
}

void paintButton(const Canvas& canvas, const PaintContext& c)
{
    const DWORD kind = windowStyle(c.control) & BS_TYPEMASK;
    const LRESULT state = SendMessage(c.control, BM_GETSTATE, 0, 0);
    const bool pressed = (state & kStatePushed) != 0;
    const LRESULT check = state & 3;
    switch (kind) {
    case BS_GROUPBOX:
        groupBox(canvas, c);
        return;
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: {
        canvas.fill(c.area(), c.background);
        const Rect box{0, (c.height - kMarkSize) / 2, kMarkSize, kMarkSize};
        if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) radioButton(canvas, box, c, check != 0, pressed);
        else checkBox(canvas, box, c, check, pressed);
        caption(canvas, c, kMarkSize + kMarkGap, (c.height - c.font.cellHeight) / 2,
                mnemonicText(windowText(c.control)));
        return;
    }
    default:
        paintPushFace(canvas, c, kind == BS_DEFPUSHBUTTON, pressed, false);
    }
}

}  // namespace pellam::platform::render
