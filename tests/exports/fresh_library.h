// Base fixture for tests of the exports: loads libpellam.so freshly for each test (so the module
// state starts afresh) and binds exports by name.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "include/pellam.h"

class FreshLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { load(); }
    void TearDown() override { unload(); }

    void load()
    {
        handle_ = dlopen(PELLAM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        bindExports();
    }

    void unload()
    {
        if (handle_) dlclose(handle_);
        handle_ = nullptr;
    }

    // Unloads and loads again: the module state starts afresh.
    void reload()
    {
        unload();
        load();
    }

    // Binds the exports a fixture uses, with bind(), each to a member of the header's type:
    // decltype(&::PLSTRINGCOUNT) count = nullptr; ... bind(count, "PLSTRINGCOUNT");
    virtual void bindExports() = 0;

    template <typename F>
    void bind(F& function, const char* name)
    {
        void* address = dlsym(handle_, name);
        ASSERT_NE(address, nullptr) << "missing export " << name;
        function = reinterpret_cast<F>(address);
    }

private:
    void* handle_ = nullptr;
};
