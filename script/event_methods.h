// What eventInfo answers (script_object.cpp): id(), isPreFilter(), lParam(), char(),
// isControlKeyDown(), isShiftKeyDown(), isAltKeyDown(), x(), y(), newValue(), getType(); and the
// action constants that the action event's id() is compared with.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "script/value.h"

namespace pellam::script {

inline constexpr std::pair<const char*, int32_t> kActionConstants[] = {
    {"DataSearch", 1},     {"DataSearchNext", 2}, {"DataSearchPrior", 3}, {"DataNextRecord", 4},
    {"DataPriorRecord", 5}, {"DataBeginEdit", 6}, {"DataEndEdit", 7},    {"DataPostRecord", 8},
};

// eventInfo.key(args) with `key` in lower case; ValueError for a method an Event lacks.
Value eventMethod(EventData& event, const std::string& key, const std::vector<Value>& args);

}  // namespace pellam::script
