// Test fixture that loads libpellam.so freshly for each test and binds the string exports by name.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class StringExportsTest : public ::testing::Test {
protected:
    void SetUp() override { load(); }
    void TearDown() override { unload(); }

    void load() {
        handle_ = dlopen(PELLAM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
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

    void unload() {
        if (handle_)
            dlclose(handle_);
        handle_ = nullptr;
    }

    // Unloads and loads again: the module state starts afresh.
    void reload() {
        unload();
        load();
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

private:
    template <typename F>
    void bind(F& function, const char* name) {
        void* address = dlsym(handle_, name);
        ASSERT_NE(address, nullptr) << "missing export " << name;
        function = reinterpret_cast<F>(address);
    }

    void* handle_ = nullptr;
};
