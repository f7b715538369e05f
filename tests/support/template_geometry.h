// Geometry of compiled dialog templates, for the tests that check a template's layout.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/resource_registry.h"
#include "platform/win_styles.h"

// Whether two controls' rectangles (dialog units) share any area.
inline bool overlaps(const pellam::platform::DialogItemTemplate& a, const pellam::platform::DialogItemTemplate& b)
{
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// Whether inner lies wholly within outer.
inline bool inside(const pellam::platform::DialogItemTemplate& inner,
                   const pellam::platform::DialogItemTemplate& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

inline bool isGroupBox(const pellam::platform::DialogItemTemplate& item)
{
    return std::string(item.className) == "BUTTON" && (item.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The first control of the template with that id, or null.
inline const pellam::platform::DialogItemTemplate* findItem(const pellam::platform::DialogTemplate& t, int id)
{
    for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == id) return &t.items[i];
    return nullptr;
}

// A control has a size, lies inside its dialog and sits on whole character cells (4 by 8
// dialog units), as a character-cell presenter shows it.
inline void expectInsideOnCells(const pellam::platform::DialogTemplate& t,
                                const pellam::platform::DialogItemTemplate& a)
{
    EXPECT_GT(a.cx, 0);
    EXPECT_GT(a.cy, 0);
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + a.cx, t.cx);
    EXPECT_LE(a.y + a.cy, t.cy);
    EXPECT_EQ(a.x % 4, 0);
    EXPECT_EQ(a.cx % 4, 0);
    EXPECT_EQ(a.y % 8, 0);
    EXPECT_EQ(a.cy % 8, 0);
}
