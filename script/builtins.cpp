// Looking built-ins up by name across their families.
#include "script/builtins.h"

#include <cctype>
#include <unordered_map>

#include "script/ascii_lower.h"

namespace pellam::script {

namespace {

using BuiltinMap = std::unordered_map<std::string, const Builtin*>;

// Stops at the entry with a null name. emplace leaves an existing key alone, so the first
// definition wins. The map keeps pointers into the table, which must therefore outlive it.
void addTable(BuiltinMap& map, const Builtin* table)
{
    for (const Builtin* b = table; b->name; ++b) {
        std::string key = b->name;
        key = asciiLower(key);
        map.emplace(key, b);
    }
}

// Filled on first use, whether by a lookup or by registerBuiltins, so the tables listed here come
// before any registered one.
BuiltinMap& byName()
{
    static BuiltinMap map = [] {
        BuiltinMap m;
        for (const Builtin* table : {kConversionBuiltins, kStringBuiltins, kArrayBuiltins, kHostBuiltins,
                                      kDirectoryBuiltins, kDocumentBuiltins, kFileBuiltins})
            addTable(m, table);
        return m;
    }();
    return map;
}

}  // namespace

// The key must already be in lower case: "setsize" is found, "setSize" is not.
const Builtin* findBuiltin(const std::string& key)
{
    auto it = byName().find(key);
    return it == byName().end() ? nullptr : it->second;
}

void registerBuiltins(const Builtin* table) { addTable(byName(), table); }

}  // namespace pellam::script
