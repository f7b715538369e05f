// PLSTRINGINSERT, PLSTRINGREMOVE and PLSTRINGSTRIP, including every 16-bit position.
#include <string>

#include "tests/exports/string_exports_fixture.h"

namespace {

using StringEditExports = StringExportsTest;

struct InsertCase {
    const char* text;
    const char* insertion;
    int16_t position;
    const char* expected;
};

TEST_F(StringEditExports, InsertBeforeTheCharacterAtPosition) {
    const InsertCase cases[] = {
        {"abc", "x", 4, "abcx"},   {"abc", "x", 1, "xabc"},    {"abc", "x", 2, "axbc"},
        {"abc", "x", 5, "abc"},    {"abc", "x", 0, "abc"},     {"abc", "x", -1, "abc"},
        {"abc", "x", -32768, "abc"}, {"abc", "x", 32767, "abc"}, {"abc", "", 2, "abc"},
        {"abc", nullptr, 2, "abc"}, {nullptr, "x", 1, "x"},    {nullptr, "x", 2, ""},
        {"", "xyz", 1, "xyz"},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " at " + std::to_string(c.position));
        EXPECT_STREQ(insert(c.text, c.insertion, c.position), c.expected);
    }
}

struct RemoveCase {
    const char* text;
    int16_t position;
    int16_t count;
    const char* expected;
};

TEST_F(StringEditExports, RemoveAtMostTheCharactersThatExist) {
    const RemoveCase cases[] = {
        {"abcdef", 2, 3, "aef"},        {"abcdef", 2, 0, "abcdef"},      {"abcdef", 2, -1, "abcdef"},
        {"abcdef", 2, -32768, "abcdef"}, {"abcdef", 1, 6, ""},           {"abcdef", 1, 32767, ""},
        {"abcdef", 6, 100, "abcde"},    {"abcdef", 7, 1, "abcdef"},      {"abcdef", 0, 1, "abcdef"},
        {"abcdef", -32768, 1, "abcdef"}, {"abcdef", 32767, 32767, "abcdef"}, {nullptr, 1, 1, ""},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " at " + std::to_string(c.position) + " count " +
                     std::to_string(c.count));
        EXPECT_STREQ(remove(c.text, c.position, c.count), c.expected);
    }
}

TEST_F(StringEditExports, InsertAndRemoveAtEveryPosition) {
    for (int p = -32768; p <= 32767; ++p) {
        int16_t position = static_cast<int16_t>(p);
        std::string inserted = insert("abc", "x", position);
        std::string expectedInsert = p >= 1 && p <= 4 ? std::string("abc").insert(size_t(p - 1), "x") : "abc";
        ASSERT_EQ(inserted, expectedInsert) << "insert at " << p;
        std::string removed = remove("abc", position, 1);
        std::string expectedRemove = p >= 1 && p <= 3 ? std::string("abc").erase(size_t(p - 1), 1) : "abc";
        ASSERT_EQ(removed, expectedRemove) << "remove at " << p;
        std::string replaced = replace("abc", "c", position, "-");
        ASSERT_EQ(replaced, p >= 1 && p <= 3 ? "ab-" : "abc") << "replace from " << p;
    }
}

struct StripCase {
    const char* text;
    const char* set;
    int16_t mode;
    const char* expected;
};

TEST_F(StringEditExports, StripModes) {
    const StripCase cases[] = {
        {"xxhixx", "x", 0, "hi"},      {"xxhixx", "x", 1, "xxhi"},     {"xxhixx", "x", 2, "hixx"},
        {"xxhixx", "x", -1, "hixx"},   {"xxhixx", "x", 32767, "hixx"}, {"xxhixx", "x", -32768, "hixx"},
        {" \t a b \t", " \t", 0, "a b"}, {"xxxx", "x", 0, ""},           {"xxhixx", "", 0, "xxhixx"},
        {"xxhixx", nullptr, 0, "xxhixx"}, {nullptr, "x", 0, ""},          {"hi", "xyz", 0, "hi"},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " mode " + std::to_string(c.mode));
        EXPECT_STREQ(strip(c.text, c.set, c.mode), c.expected);
    }
}

// A result handed back in as an argument (it points into the library's work string) is read
// before the work string changes.
TEST_F(StringEditExports, PreviousResultPassedBackIn) {
    const char* r = insert("abc", "x", 1);
    ASSERT_STREQ(r, "xabc");
    r = insert(r, r, 1);
    EXPECT_STREQ(r, "xabcxabc");
    r = replaceAll(r, "a", r);
    EXPECT_STREQ(r, "xxabcxabcbcxxabcxabcbc");
    r = strip(r, r, 0);
    EXPECT_STREQ(r, "");
    r = remove("abcdef", 1, 1);
    int16_t position = 1;
    r = search(r, r, &position);
    EXPECT_STREQ(r, "Y");
    EXPECT_EQ(count(r, "Y"), 1);
}

// Texts longer than 32767 characters are cut, never overrunning memory.
TEST_F(StringEditExports, LongTextsAreCut) {
    std::string text(40000, 'a');
    std::string result = insert(text.c_str(), "b", 1);
    EXPECT_LE(result.size(), 32767u);
    result = insert("abc", text.c_str(), 2);
    EXPECT_LE(result.size(), 32767u);
    EXPECT_EQ(result.substr(0, 2), "aa");
    result = strip(text.c_str(), "b", 0);
    EXPECT_LE(result.size(), 32767u);
}

}  // namespace
