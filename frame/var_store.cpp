// VarStore: set and get of named text values, decimal conversion, and the module's store.
#include "frame/var_store.h"

#include <charconv>

#include "platform/kernel/char_set.h"

namespace pellam {
namespace {

std::string_view viewOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

}  // namespace

void VarStore::setString(const char* name, const char* value)
{
    // Both texts are copied before the old entry goes: either may point into a stored value.
    std::string newValue(viewOf(value));
    auto found = entries_.find(viewOf(name));
    if (found != entries_.end()) {
        found->second = std::move(newValue);  // the old value's storage is released here
        return;
    }
    entries_.emplace(std::string(viewOf(name)), std::move(newValue));
}

void VarStore::setInt(const char* name, int16_t value) { setLong(name, value); }

void VarStore::setLong(const char* name, int32_t value)
{
    char digits[12];
    auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
    *result.ptr = '\0';
    setString(name, digits);
}

const char* VarStore::getString(const char* name) const
{
    auto found = entries_.find(viewOf(name));
    return found == entries_.end() ? "" : found->second.c_str();
}

int16_t VarStore::getInt(const char* name) const
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(getLong(name))));
}

int32_t VarStore::getLong(const char* name) const { return parseLong(getString(name)); }

int32_t VarStore::parseLong(const char* text)
{
    if (!text) return 0;
    const char* p = text;
    while (platform::kCWhiteSpace.contains(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Unsigned arithmetic wraps modulo 2^32 without undefined behaviour.
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

VarStore& varStore()
{
    static VarStore store;
    return store;
}

void setString(const char* name, const char* value) { varStore().setString(name, value); }
void setInt(const char* name, int16_t value) { varStore().setInt(name, value); }
void setLong(const char* name, int32_t value) { varStore().setLong(name, value); }
const char* getString(const char* name) { return varStore().getString(name); }
int16_t getInt(const char* name) { return varStore().getInt(name); }
int32_t getLong(const char* name) { return varStore().getLong(name); }

}  // namespace pellam
