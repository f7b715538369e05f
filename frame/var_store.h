// VarStore: the process-wide table of named text values shared by the host and the library.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace pellam {

// Names are unique and compared byte by byte (case significant); values are texts, integers are
// held as their decimal text. Names and values have no length limit. A pointer returned by
// getString stays valid until that same variable is set again or the store is destroyed: each
// entry lives in its own map node, which other insertions never move. A null name or value
// counts as the empty text.
class VarStore {
public:
    void setString(const char* name, const char* value);
    void setInt(const char* name, int16_t value);
    void setLong(const char* name, int32_t value);

    // The stored value's own text, or a constant empty text when no entry has the name.
    const char* getString(const char* name) const;
    // The value read as a decimal number (leading white space, one optional sign, digits up to
    // the first other character); 0 without digits or without the variable. Overflow wraps
    // modulo 2^32; getInt gives the low 16 bits.
    int16_t getInt(const char* name) const;
    int32_t getLong(const char* name) const;

    std::size_t size() const { return entries_.size(); }

    // The number a text reads as through getLong.
    static int32_t parseLong(const char* text);

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

// The library's one store, created empty at load and destroyed at unload.
VarStore& varStore();

// The module store's operations, as the library's own code calls them.
void setString(const char* name, const char* value);
void setInt(const char* name, int16_t value);
void setLong(const char* name, int32_t value);
const char* getString(const char* name);
int16_t getInt(const char* name);
int32_t getLong(const char* name);

}  // namespace pellam
