// The built-in name table. The style entries are generated from platform/win_styles.h when the build
// is configured, so that every name there is known here with its exact value.
#include "platform/rc/rc_names.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/win_messages.h"
#include "platform/win_styles.h"

namespace pellam::rc {

namespace {

const BuiltinName kNames[] = {
#include "rc_style_names.inc"
    {"IDOK", IDOK},
    {"IDCANCEL", IDCANCEL},
    {"IDABORT", IDABORT},
    {"IDRETRY", IDRETRY},
    {"IDIGNORE", IDIGNORE},
    {"IDYES", IDYES},
    {"IDNO", IDNO},
};

}  // namespace

std::span<const BuiltinName> builtinNames() { return kNames; }

std::optional<uint32_t> lookupBuiltinName(std::string_view name)
{
    static const std::unordered_map<std::string_view, uint32_t> index = [] {
        std::unordered_map<std::string_view, uint32_t> map;
        for (const BuiltinName& entry : kNames) map.emplace(entry.name, entry.value);
        return map;
    }();
    auto found = index.find(name);
    if (found == index.end()) return std::nullopt;
    return found->second;
}

}  // namespace pellam::rc
