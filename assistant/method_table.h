// MethodTable: the scanner's ordered list of known or referenced methods, keyed by lower-case name.
#pragma once

#include <cstddef>
#include <vector>

#include "strings/str.h"

namespace pellam {

class MethodTable {
public:
    struct Entry {
        Str key;          // the method name in lower case
        Str declaration;  // as given, unchanged
    };

    // Places the entry before the first one whose key is not less than the new key (byte order),
    // so the list stays ascending and the newest of equal keys comes first. The key is stored in
    // lower case.
    void insert(const char* name, const Str& declaration);
    // Removes the first entry whose key equals key exactly.
    void remove(const char* key);
    // The declaration of the first entry whose key equals name ignoring case; empty when there is
    // none. An empty result means the name is no known method.
    Str lookup(const char* name) const;
    bool contains(const char* name) const;  // an entry exists, whatever its declaration

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    // The first entry whose key is not less than the lower-case key.
    std::vector<Entry>::const_iterator lowerBound(const Str& lowerKey) const;

    std::vector<Entry> entries_;
};

}  // namespace pellam
