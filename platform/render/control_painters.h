// The painters of the control kinds, one kind a file: static_painter.cpp, button_painter.cpp,
// edit_painter.cpp, list_box_painter.cpp, combo_box_painter.cpp, scroll_bar_painter.cpp and
// bwcc_painter.cpp. Each draws one control into a canvas whose (0, 0) is the control's corner,
// from the state the control keeps (read through its messages and the platform's views).
#pragma once

#include "platform/render/pixel_buffer.h"
#include "platform/render/text_painter.h"
#include "platform/win_user_types.h"

namespace pellam::platform::render {

struct PaintContext {
    HWND control = 0;
    int width = 0, height = 0;  // the control's size
    Colour background = 0;      // of the dialog behind it
    TextFont font;
    bool threeD = false;        // the control has the 3D look
    bool focused = false;
    bool enabled = true;
    Rect area() const { return {0, 0, width, height}; }
};

void paintStatic(const Canvas& canvas, const PaintContext& context);
void paintButton(const Canvas& canvas, const PaintContext& context);
void paintEdit(const Canvas& canvas, const PaintContext& context);
void paintListBox(const Canvas& canvas, const PaintContext& context);
void paintComboBox(const Canvas& canvas, const PaintContext& context);
void paintScrollBarControl(const Canvas& canvas, const PaintContext& context);
void paintBorButton(const Canvas& canvas, const PaintContext& context);
void paintBorShade(const Canvas& canvas, const PaintContext& context);

// A push button's face (BUTTON and BorBtn push buttons): bevel, default border, pressed look,
// caption and focus mark. `heavy` gives BWCC's deeper bevel.
void paintPushFace(const Canvas& canvas, const PaintContext& context, bool isDefault, bool pressed, bool heavy);

// The scroll bar of a window's WS_VSCROLL / WS_HSCROLL style, or of a SCROLLBAR control, in
// `area`; `bar` is SB_VERT, SB_HORZ or SB_CTL.
inline constexpr int kScrollBarSize = 16;
void paintScrollBar(const Canvas& canvas, const Rect& area, HWND window, int bar, bool vertical, bool enabled);

}  // namespace pellam::platform::render
