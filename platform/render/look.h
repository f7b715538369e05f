// The colours of the system's 3.x look and the bevels, frames and marks drawn with them
// (look.cpp).
#pragma once

#include "platform/render/pixel_buffer.h"

namespace pellam::platform::render {

namespace colour {
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kFace = 0xC0C0C0;          // buttons, and dialogs with the 3D look
inline constexpr Colour kShadow = 0x808080;        // bevel shadows, disabled text
inline constexpr Colour kWindow = 0xFFFFFF;        // edits, lists, flat dialogs
inline constexpr Colour kText = 0x000000;
inline constexpr Colour kGrayText = 0x808080;
inline constexpr Colour kHighlight = 0x000080;     // selected items and text
inline constexpr Colour kHighlightText = 0xFFFFFF;
inline constexpr Colour kActiveCaption = 0x000080;
inline constexpr Colour kActiveCaptionText = 0xFFFFFF;
inline constexpr Colour kInactiveCaption = 0xFFFFFF;
inline constexpr Colour kInactiveCaptionText = 0x000000;
inline constexpr Colour kDesktop = 0x008080;
inline constexpr Colour kInfoBlue = 0x0000C0;      // the information picture
inline constexpr Colour kAttentionYellow = 0xFFFF00;  // the attention picture
inline constexpr Colour kStopRed = 0xC00000;
}  // namespace colour

// Two-pixel bevels: raised (light top left, dark bottom right) and sunken (the reverse).
void drawRaised(const Canvas& canvas, const Rect& area, bool thick = true);
void drawSunken(const Canvas& canvas, const Rect& area, bool thick = true);
// A groove (an etched line pair) round an area, as 3D group frames have.
void drawEtchedFrame(const Canvas& canvas, const Rect& area);
// The dotted focus mark round an area.
void drawFocusMark(const Canvas& canvas, const Rect& area);
// A small arrow pointing down (or up, left, right) centred in an area.
enum class Arrow { Up, Down, Left, Right };
void drawArrow(const Canvas& canvas, const Rect& area, Arrow direction, Colour colour);
// A raised button face with an arrow, as scroll bars and combo boxes have; pressed is sunken.
void drawArrowButton(const Canvas& canvas, const Rect& area, Arrow direction, bool enabled, bool pressed = false);

}  // namespace pellam::platform::render
