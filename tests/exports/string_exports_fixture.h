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

    void (*setRegx)() = nullptr;
    void (*setCaseSensitive)(int16_t) = nullptr;
    int16_t (*getCount)() = nullptr;
    int16_t (*count)(const char*, const char*) = nullptr;
    const char* (*replaceAll)(const char*, const char*, const char*) = nullptr;
    const char* (*replace)(const char*, const char*, int16_t, const char*) = nullptr;
    const char* (*insert)(const char*, const char*, int16_t) = nullptr;
    const char* (*remove)(const char*, int16_t, int16_t) = nullptr;
    const char* (*search)(const char*, const char*, int16_t*) = nullptr;
    const char* (*searchR)(const char*, const char*, int16_t*) = nullptr;
    const char* (*strip)(const char*, const char*, int16_t) = nullptr;

};
