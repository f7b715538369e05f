// Module state of the string exports: the one-shot pattern flag, the lasting case setting, the
// compiled-pattern cache, and fresh state after the library is unloaded and loaded again.
#include <dlfcn.h>

#include <functional>
#include <string>

#include "tests/exports/string_exports_fixture.h"

namespace {

using StringExportsState = StringExportsTest;

TEST_F(StringExportsState, PatternFlagStartsClearAndLastsForOneCall) {
    EXPECT_FALSE(patternFlagIsSet());
    setRegx();
    setRegx();  // setting twice is still one call's worth
    EXPECT_TRUE(patternFlagIsSet());
    EXPECT_FALSE(patternFlagIsSet());
}

// Every export that clears the flag clears it, also when it did not use it; the others leave it.
TEST_F(StringExportsState, WhichCallsConsumeThePatternFlag) {
    struct Call {
        const char* name;
        std::function<void()> run;
        bool consumes;
    };
    int16_t position = 0;
    const Call calls[] = {
        {"count", [&] { count("abc", "b"); }, true},
        {"replace all", [&] { replaceAll("abc", "b", "x"); }, true},
        {"replace", [&] { replace("abc", "b", 1, "x"); }, true},
        {"replace at 0", [&] { replace("abc", "b", 0, "x"); }, true},
        {"insert", [&] { insert("abc", "x", 1); }, true},
        {"insert beyond", [&] { insert("abc", "x", 9); }, true},
        {"remove", [&] { remove("abc", 1, 1); }, true},
        {"search", [&] { position = 1; search("abc", "b", &position); }, true},
        {"search from 0", [&] { position = 0; search("abc", "b", &position); }, true},
        {"reverse search", [&] { position = 0; searchR("abc", "b", &position); }, true},
        {"reverse search from -1", [&] { position = -1; searchR("abc", "b", &position); }, true},
        {"strip", [&] { strip("xax", "x", 0); }, false},
        {"set case", [&] { setCaseSensitive(1); }, false},
        {"get count", [&] { getCount(); }, false},
        {"count, empty search", [&] { count("abc", ""); }, false},
        {"replace all, empty search", [&] { replaceAll("abc", "", "x"); }, false},
        {"replace, empty search", [&] { replace("abc", "", 1, "x"); }, false},
        {"search, empty search", [&] { position = 1; search("abc", "", &position); }, false},
        {"reverse search, null search", [&] { position = 0; searchR("abc", nullptr, &position); }, false},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        setRegx();
        c.run();
        EXPECT_EQ(patternFlagIsSet(), !c.consumes);
    }
}

TEST_F(StringExportsState, CaseSettingLastsUntilChanged) {
    setCaseSensitive(0);
    for (int i = 0; i < 3; ++i) {
        insert("ABC", "x", 1);
        EXPECT_EQ(count("Banana", "b"), 1);
    }
    setCaseSensitive(-1);  // any nonzero value is case-sensitive
    EXPECT_EQ(count("Banana", "b"), 0);
    setCaseSensitive(0);
    setCaseSensitive(2);
    EXPECT_EQ(count("Banana", "b"), 0);
}

// The cache is keyed by the exact host text: a new text recompiles, also when it differs only in
// case and the work string is case-insensitive.
TEST_F(StringExportsState, PatternCacheFollowsTheSearchText) {
    struct Step {
        const char* text;
        const char* pattern;
        int16_t expected;
    };
    const Step steps[] = {
        {"a1b22c333", "[0-9]+", 3}, {"a1b22c333", "[0-9]+", 3}, {"a1b22c333", "[a-z]", 3},
        {"a1b22c333", "[0-9]+", 3}, {"a1b22c333", "[0-9]", 6},   {"abC", "[a-z]", 2},
        {"abC", "[A-Z]", 1},        {"abC", "[a-z]", 2},
    };
    setCaseSensitive(0);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.pattern) + " in " + s.text);
        setRegx();
        EXPECT_EQ(count(s.text, s.pattern), s.expected);
        // A literal call between pattern calls leaves the cache as it is.
        EXPECT_EQ(count(s.text, "x"), 0);
    }
}

// The cached pattern serves every search-type export, whichever compiled it.
TEST_F(StringExportsState, CachedPatternIsSharedByTheExports) {
    setRegx();
    EXPECT_EQ(count("a1b22", "[0-9]+"), 2);
    setRegx();
    EXPECT_STREQ(replaceAll("a1b22", "[0-9]+", "#"), "a#b#");
    setRegx();
    int16_t position = 0;
    EXPECT_STREQ(searchR("a1b22", "[0-9]+", &position), "22");
    EXPECT_EQ(position, 4);
    setRegx();
    EXPECT_STREQ(replace("a1b22", "[0-9]+", 3, "#"), "a1b#");
}

TEST_F(StringExportsState, ReloadGivesFreshState) {
    setCaseSensitive(0);
    ASSERT_EQ(count("Banana", "b"), 1);
    setRegx();
    reload();
    EXPECT_EQ(getCount(), 0);
    EXPECT_FALSE(patternFlagIsSet());
    EXPECT_EQ(count("Banana", "b"), 0);
}

// After the last dlclose the library is really gone, so a new load starts from scratch.
TEST_F(StringExportsState, UnloadReallyUnloads) {
    unload();
    EXPECT_EQ(dlopen(PELLAM_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
    load();
}

}  // namespace
