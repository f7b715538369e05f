// Drawing a top-level window of the platform in character cells with ncurses (cell_painter.cpp):
// one cell is one 8-by-16 pixel cell of the platform, so layouts map onto cells exactly. A
// frame of line-drawing characters lies round the client cells, the caption in its top line and
// the close box "[-]" at its left.
#pragma once

#include "platform/win_user.h"
// After the platform's headers: curses defines TRUE and FALSE as macros when they are not yet.
#include <curses.h>

namespace pellam::platform::tty {

// Where a window's client cells lie on the screen.
struct CellPlace {
    int row = 0, column = 0;  // of the client area's top left cell
    int rows = 0, columns = 0;
};

// The place of a top-level window: its desktop position in cells, moved left and up as far as
// needed (and possible) for its frame to fit on a screen of `screenRows` by `screenColumns`.
CellPlace placeOnScreen(HWND window, int screenRows, int screenColumns);

// The colour pairs the painter uses, set up when the terminal has colours.
void startColours();

// Draws the window, its frame and its controls. Returns the screen position of the caret of
// the focused edit (row, column), or (-1, -1) when no caret shows.
struct CaretCell {
    int row = -1, column = -1;
};
CaretCell paintWindow(WINDOW* screen, HWND window, const CellPlace& place, bool active);

}  // namespace pellam::platform::tty
