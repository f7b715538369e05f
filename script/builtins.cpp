// Looking built-ins up by name across their families.
#include "script/builtins.h"

#include <cctype>
#include <unordered_map>

namespace pellam::script {

const Builtin* findBuiltin(const std::string& key)
{
    static const std::unordered_map<std::string, const Builtin*> byName = [] {
        std::unordered_map<std::string, const Builtin*> map;
        for (const Builtin* table : {kConversionBuiltins, kStringBuiltins, kArrayBuiltins, kHostBuiltins, kDirectoryBuiltins,
                                     kFileBuiltins})
            for (const Builtin* b = table; b->name; ++b) {
                std::string key = b->name;
                for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                map.emplace(key, b);
            }
        return map;
    }();
    auto it = byName.find(key);
    return it == byName.end() ? nullptr : it->second;
}

}  // namespace pellam::script
