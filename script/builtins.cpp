// Looking built-ins up by name across their families.
#include "script/builtins.h"

#include <unordered_map>

namespace pellam::script {

const Builtin* findBuiltin(const std::string& key)
{
    static const std::unordered_map<std::string, const Builtin*> byName = [] {
        std::unordered_map<std::string, const Builtin*> map;
        for (const Builtin* table : {kConversionBuiltins, kStringBuiltins, kArrayBuiltins, kHostBuiltins})
            for (const Builtin* b = table; b->name; ++b) map.emplace(b->name, b);
        return map;
    }();
    auto it = byName.find(key);
    return it == byName.end() ? nullptr : it->second;
}

}  // namespace pellam::script
