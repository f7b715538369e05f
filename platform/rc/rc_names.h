// The names a resource script may use without defining them: every style constant of the window
// system (platform/win_styles.h) and the standard command identifiers (IDOK ...).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pellam::rc {

struct BuiltinName {
    const char* name;
    uint32_t value;
};

std::span<const BuiltinName> builtinNames();
// Case-sensitive, as the system header's names are.
std::optional<uint32_t> lookupBuiltinName(std::string_view name);

}  // namespace pellam::rc
