// Geometry of compiled dialog templates, for the tests that check a template's layout.
#pragma once

#include <string>

#include "platform/dialog_template.h"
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
