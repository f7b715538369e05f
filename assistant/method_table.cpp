// MethodTable: ordered insertion, removal and case-insensitive lookup by method name.
#include "assistant/method_table.h"

#include <algorithm>
#include <cstring>

namespace pellam {
namespace {

// Byte-wise order of two keys as unsigned characters (keys are case-sensitive Str values).
bool keyLess(const Str& a, const Str& b) { return std::strcmp(a.text(), b.text()) < 0; }

}  // namespace

std::vector<MethodTable::Entry>::const_iterator MethodTable::lowerBound(const Str& lowerKey) const
{
    return std::lower_bound(entries_.begin(), entries_.end(), lowerKey,
                            [](const Entry& e, const Str& k) { return keyLess(e.key, k); });
}

void MethodTable::insert(const char* name, const Str& declaration)
{
    Str key = Str::lowerCopy(name);
    auto at = lowerBound(key);
    entries_.insert(at, Entry{key, declaration});
}

void MethodTable::remove(const char* key)
{
    Str wanted(key);
    auto at = lowerBound(wanted);
    if (at != entries_.end() && std::strcmp(at->key.text(), wanted.text()) == 0)
        entries_.erase(at);
}

// Keys are lower case, so a name equals a key ignoring case exactly when its lower-case copy
// equals the key byte for byte, and the first such entry is the lower bound of that copy.
Str MethodTable::lookup(const char* name) const
{
    Str key = Str::lowerCopy(name);
    auto at = lowerBound(key);
    if (at != entries_.end() && std::strcmp(at->key.text(), key.text()) == 0)
        return at->declaration;
    return Str();
}

bool MethodTable::contains(const char* name) const
{
    Str key = Str::lowerCopy(name);
    auto at = lowerBound(key);
    return at != entries_.end() && std::strcmp(at->key.text(), key.text()) == 0;
}

}  // namespace pellam
