// Test fixture that loads libpellam.so freshly for each test and binds the string exports by name.
#pragma once

#include <cstdint>
#include <string>

#include "fresh_library.h"

class StringExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override {
        bind(setRegx, "PLSTRINGSETREGX");
        bind(setCaseSensitive, "PLSTRINGSETCASESENSITIVE");
        bind(getCount, "PLSTRINGGETCOUNT");
        bind(count, "PLSTRINGCOUNT");
        bind(replaceAll, "PLSTRINGREPLACEALL");
        bind(replace, "PLSTRINGREPLACE");
        bind(insert, "PLSTRINGINSERT");
        bind(remove, "PLSTRINGREMOVE");
        bind(search, "PLSTRINGSEARCH");
        bind(searchR, "PLSTRINGSEARCHR");
        bind(strip, "PLSTRINGSTRIP");
    }

    // Probes and consumes the pattern flag: a literal "." counts once in "a.c", a pattern "." three times.
    bool patternFlagIsSet() { return count("a.c", ".") == 3; }

    decltype(&::PLSTRINGSETREGX) setRegx = nullptr;
    decltype(&::PLSTRINGSETCASESENSITIVE) setCaseSensitive = nullptr;
    decltype(&::PLSTRINGGETCOUNT) getCount = nullptr;
    decltype(&::PLSTRINGCOUNT) count = nullptr;
    decltype(&::PLSTRINGREPLACEALL) replaceAll = nullptr;
    decltype(&::PLSTRINGREPLACE) replace = nullptr;
    decltype(&::PLSTRINGINSERT) insert = nullptr;
    decltype(&::PLSTRINGREMOVE) remove = nullptr;
    decltype(&::PLSTRINGSEARCH) search = nullptr;
    decltype(&::PLSTRINGSEARCHR) searchR = nullptr;
    decltype(&::PLSTRINGSTRIP) strip = nullptr;

};
