// Cursors and the beeper.
#include "platform/user/cursor_sound.h"

#include <cstdint>
#include <iterator>

namespace pellam::platform {

namespace {

constexpr int kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32640,
                                  32641, 32642, 32643, 32644, 32645};
// Handles count up from here in table order: 32514 has index 2 and becomes 0x0202. Reordering
// kSystemCursors changes the handles, and cursorFor and cursorResourceId must share this base.
constexpr HCURSOR kFirstCursor = 0x0200;

constexpr HCURSOR cursorFor(int resourceId)
{
    for (size_t i = 0; i < std::size(kSystemCursors); ++i)
        if (kSystemCursors[i] == resourceId) return static_cast<HCURSOR>(kFirstCursor + i);
    return 0;
}

constinit HCURSOR g_cursor = cursorFor(32512);  // IDC_ARROW
std::vector<UINT> g_beeps;

}  // namespace

HCURSOR currentCursor()
{
    return g_cursor;
}

int cursorResourceId(HCURSOR cursor)
{
    if (cursor < kFirstCursor || cursor >= kFirstCursor + std::size(kSystemCursors)) return 0;
    return kSystemCursors[cursor - kFirstCursor];
}

std::vector<UINT> beeps()
{
    return g_beeps;
}

void clearBeeps()
{
    g_beeps.clear();
}

}  // namespace pellam::platform

using namespace pellam::platform;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName)
{
    const auto value = reinterpret_cast<uintptr_t>(cursorName);
    // A value of 0x10000 or more is a pointer to a name, not a number, and is refused before the
    // narrowing to int.
    if (instance != 0 || value >= 0x10000) return 0;
    return cursorFor(static_cast<int>(value));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = g_cursor;
    // A handle outside the table leaves the cursor as it is; 0 is accepted.
    if (cursor == 0 || cursorResourceId(cursor) != 0) g_cursor = cursor;
    return previous;
}

void MessageBeep(UINT type)
{
    // Once 100000 beeps are held, later ones are dropped until clearBeeps.
    if (g_beeps.size() < 100000) g_beeps.push_back(type);
}
