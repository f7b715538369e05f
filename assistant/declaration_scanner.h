// DeclarationScanner: reads a document's method source and rewrites its Uses and Type texts to
// declare the library methods it calls (or all of them).
#pragma once

#include "strings/str.h"

namespace pellam {

class DeclarationScanner {
public:
    DeclarationScanner();

    // Runs one scan and returns the new Uses text; typeText() then holds the new Type text.
    // methodList holds lines: a method name, its declaration, the next name, and so on. An empty
    // objectName takes the Uses and Type methods of every object. A source that cannot be opened
    // counts as empty. Null texts count as empty.
    const Str& scan(const char* sourcePath, const char* methodList, const char* objectName, bool includeAll);

    // The texts of the last scan (empty before the first); valid until the next scan.
    const Str& usesText() const { return uses_; }
    const Str& typeText() const { return type_; }

private:
    Str uses_;
    Str type_;
};

}  // namespace pellam
