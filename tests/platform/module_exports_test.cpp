// GetProcAddress on shared objects: by name, by ordinal through PELLAM_ORDINALS, and only the
// module's own exports (never those of a library it needs).
#include "tests/platform/module_test_fixture.h"

namespace {

using AddProc = int (*)(int, int);
using TagProc = const char* (*)();
using IntProc = int (*)();

LPCSTR ordinal(uintptr_t n)
{
    return reinterpret_cast<LPCSTR>(n);
}

TEST_F(ModuleTest, ExportsByName)
{
    const HINSTANCE module = load("PROBE_FULL.DLL");
    ASSERT_GT(module, 32);
    auto add = reinterpret_cast<AddProc>(GetProcAddress(module, "probeAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(GetProcAddress(module, "probeadd"), nullptr) << "names of shared objects keep their case";
    EXPECT_EQ(GetProcAddress(module, "noSuchEntry"), nullptr);
    EXPECT_EQ(GetProcAddress(module, ""), nullptr);
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(module, "GetProfileString"), nullptr) << "a platform function is no export of it";
}

TEST_F(ModuleTest, ExportsByOrdinal)
{
    const HINSTANCE module = load("PROBE_FULL.DLL");
    ASSERT_GT(module, 32);
    auto add = reinterpret_cast<AddProc>(GetProcAddress(module, ordinal(1)));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(40, 2), 42);
    auto tag = reinterpret_cast<TagProc>(GetProcAddress(module, ordinal(7)));
    ASSERT_NE(tag, nullptr);
    EXPECT_STREQ(tag(), "FULL");
    const struct {
        uintptr_t ordinal;
        const char* why;
    } missing[] = {{0, "ordinal 0"}, {2, "not in the table"}, {9, "the table names no such function"},
                   {0xFFFF, "largest ordinal"}};
    for (const auto& m : missing) EXPECT_EQ(GetProcAddress(module, ordinal(m.ordinal)), nullptr) << m.why;
}

TEST_F(ModuleTest, OnlyTheModulesOwnSymbolsCount)
{
    // probe_plain needs probe_full, which has LIBMAIN, WEP, an ordinal table and probeOnlyInFull.
    const HINSTANCE plain = load("PROBE_PLAIN.DLL");
    ASSERT_GT(plain, 32);
    EXPECT_TRUE(probeLog().empty()) << "the LIBMAIN of a needed library is not the module's";
    EXPECT_EQ(GetProcAddress(plain, "probeOnlyInFull"), nullptr);
    EXPECT_EQ(GetProcAddress(plain, "LIBMAIN"), nullptr);
    EXPECT_EQ(GetProcAddress(plain, ordinal(1)), nullptr);
    auto calls = reinterpret_cast<IntProc>(GetProcAddress(plain, "probeCallsFull"));
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls(), 42);
    auto tag = reinterpret_cast<TagProc>(GetProcAddress(plain, "probeTag"));
    ASSERT_NE(tag, nullptr);
    EXPECT_STREQ(tag(), "PLAIN");
    FreeLibrary(plain);
    EXPECT_TRUE(probeLog().empty()) << "nor is its WEP";
}

}  // namespace
