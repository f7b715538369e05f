// Str editing: insert, remove, SubStr assignment, setLength, ensureCapacity, pad, strip, case.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "strings/str.h"

using namespace pellam;

namespace {

struct EditCase {
    const char* name;
    const char* initial;
    int16_t initialCapacity;
    int16_t growthStep;
    std::function<void(Str&)> edit;
    const char* expected;
    int capacity;  // -1: not checked
};

void runEdits(const EditCase* begin, const EditCase* end)
{
    for (const EditCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        Str s(c->initial, c->initialCapacity, c->growthStep);
        c->edit(s);
        EXPECT_STREQ(s.text(), c->expected);
        EXPECT_EQ(s.length(), static_cast<int>(std::string(c->expected).size()));
        if (c->capacity >= 0) {
            EXPECT_EQ(s.capacity(), c->capacity);
        }
    }
}

}  // namespace

TEST(StrEdit, InsertAndRemove)
{
    const EditCase cases[] = {
        {"insert at the end appends", "abc", 0, 256, [](Str& s) { EXPECT_TRUE(s.insert(3, "x")); }, "abcx", 259},
        {"insert beyond the end", "abc", 0, 256, [](Str& s) { EXPECT_FALSE(s.insert(4, "x")); }, "abc", 3},
        {"insert at the front", "abc", 0, 256, [](Str& s) { s.insert(0, "xy"); }, "xyabc", 259},
        {"insert in the middle", "abc", 0, 256, [](Str& s) { s.insert(1, "xy"); }, "axybc", 259},
        {"insert at a negative position", "abc", 0, 256, [](Str& s) { EXPECT_FALSE(s.insert(-1, "x")); }, "abc", 3},
        {"insert an empty text", "abc", 0, 256, [](Str& s) { EXPECT_FALSE(s.insert(1, "")); }, "abc", 3},
        {"insert a null text", "abc", 0, 256, [](Str& s) { EXPECT_FALSE(s.insert(1, nullptr)); }, "abc", 3},
        {"insert a Str", "abc", 0, 256, [](Str& s) { s.insert(1, Str("--")); }, "a--bc", 259},
        {"fixed insert keeps what fits", "abcd", 5, 0, [](Str& s) { EXPECT_TRUE(s.insert(1, "xyz")); }, "axyzb", 5},
        {"fixed insert into a full string cuts the tail", "abcde", 5, 0,
         [](Str& s) { EXPECT_TRUE(s.insert(0, "x")); }, "xabcd", 5},
        {"fixed insert at the end of a full string", "abcde", 5, 0,
         [](Str& s) { EXPECT_FALSE(s.insert(5, "x")); }, "abcde", 5},
        {"remove to the end", "abc", 0, 256, [](Str& s) { s.remove(1, 100); }, "a", 3},
        {"remove beyond the end", "abc", 0, 256, [](Str& s) { s.remove(5, 1); }, "abc", 3},
        {"remove at the length", "abc", 0, 256, [](Str& s) { s.remove(3, 1); }, "abc", 3},
        {"remove in the middle", "abcdef", 0, 256, [](Str& s) { s.remove(1, 3); }, "aef", 6},
        {"remove nothing", "abc", 0, 256, [](Str& s) { s.remove(1, 0); }, "abc", 3},
        {"remove a negative count", "abc", 0, 256, [](Str& s) { s.remove(1, -2); }, "abc", 3},
        {"remove at a negative position", "abc", 0, 256, [](Str& s) { s.remove(-1, 2); }, "abc", 3},
        {"remove everything", "abc", 0, 256, [](Str& s) { s.remove(0, 3); }, "", 3},
    };
    runEdits(std::begin(cases), std::end(cases));
}

TEST(StrEdit, SubStrAssignment)
{
    const EditCase cases[] = {
        {"same length is copied in place", "abcdef", 0, 256, [](Str& s) { s.sub(1, 2) = "XY"; }, "aXYdef", 6},
        {"shorter text", "abcdef", 0, 256, [](Str& s) { s.sub(1, 3) = "X"; }, "aXef", 6},
        {"longer text", "abcdef", 0, 256, [](Str& s) { s.sub(1, 1) = "XYZ"; }, "aXYZcdef", 262},
        {"empty text removes", "abcdef", 0, 256, [](Str& s) { s.sub(1, 3) = ""; }, "aef", 6},
        {"null text removes", "abcdef", 0, 256, [](Str& s) { s.sub(1, 3) = static_cast<const char*>(nullptr); }, "aef", 6},
        {"section beyond the end is cut", "abcdef", 0, 256, [](Str& s) { s.sub(4, 100) = "X"; }, "abcdX", 6},
        {"section at the end appends", "abc", 0, 256, [](Str& s) { s.sub(3, 5) = "X"; }, "abcX", 259},
        {"section past the end changes nothing", "abc", 0, 256, [](Str& s) { s.sub(4, 1) = "X"; }, "abc", 3},
        {"negative start changes nothing", "abc", 0, 256, [](Str& s) { s.sub(-1, 2) = "X"; }, "abc", 3},
        {"negative length inserts", "abc", 0, 256, [](Str& s) { s.sub(1, -5) = "X"; }, "aXbc", 259},
        {"from a Str", "abc", 0, 256, [](Str& s) { s.sub(0, 1) = Str("AA"); }, "AAbc", 259},
        {"from another section", "abcdef", 0, 256,
         [](Str& s) { Str t("0123"); s.sub(0, 2) = t.sub(1, 3); }, "123cdef", 262},
        {"from its own section", "abcdef", 0, 256, [](Str& s) { s.sub(0, 1) = s.sub(2, 3); }, "cdebcdef", 262},
        {"fixed section grows within capacity", "abcd", 6, 0, [](Str& s) { s.sub(1, 1) = "XYZW"; }, "aXYZWc", 6},
    };
    runEdits(std::begin(cases), std::end(cases));

    Str s("abcdef");
    SubStr section = s.sub(2, 10);
    EXPECT_EQ(section.start(), 2);
    EXPECT_EQ(section.storedLength(), 10);
    EXPECT_EQ(section.effectiveLength(), 4);
    EXPECT_EQ(s.sub(-3, 2).effectiveLength(), 0);
    EXPECT_EQ(s.sub(6, 2).effectiveLength(), 0);
    EXPECT_EQ(s.sub(2, -2).effectiveLength(), 0);
}

TEST(StrEdit, LengthAndCapacity)
{
    const EditCase cases[] = {
        {"setLength after writing into the storage", "abc", 0, 256,
         [](Str& s) { char* p = s.storage(); p[1] = 'X'; s.setLength(2); }, "aX", 3},
        {"setLength grows a growable string", "abc", 0, 256,
         [](Str& s) { s.ensureCapacity(10); char* p = s.storage(); p[3] = 'd'; p[4] = 'e'; s.setLength(5); }, "abcde", 259},
        {"setLength beyond a fixed capacity does nothing", "abc", 5, 0, [](Str& s) { s.setLength(6); }, "abc", 5},
        {"setLength negative does nothing", "abc", 0, 256, [](Str& s) { s.setLength(-1); }, "abc", 3},
        {"ensureCapacity grows by a step", "abc", 0, 256, [](Str& s) { EXPECT_TRUE(s.ensureCapacity(4)); }, "abc", 259},
        {"ensureCapacity grows to what is asked", "abc", 0, 256, [](Str& s) { EXPECT_TRUE(s.ensureCapacity(1000)); }, "abc", 1000},
        {"ensureCapacity within capacity", "abc", 0, 256, [](Str& s) { EXPECT_TRUE(s.ensureCapacity(2)); }, "abc", 3},
        {"ensureCapacity on a fixed string", "abc", 5, 0, [](Str& s) { EXPECT_FALSE(s.ensureCapacity(6)); }, "abc", 5},
        {"ensureCapacity beyond the limit", "abc", 0, 256, [](Str& s) { EXPECT_TRUE(s.ensureCapacity(32767)); }, "abc", 32767},
    };
    runEdits(std::begin(cases), std::end(cases));

    Str empty;
    EXPECT_TRUE(empty.ensureCapacity(0));
    EXPECT_FALSE(empty.usesSharedEmpty());
    EXPECT_EQ(empty.capacity(), 256);
}

TEST(StrEdit, PadAndStrip)
{
    const EditCase cases[] = {
        {"pad centre even", "ab", 0, 256, [](Str& s) { s.pad(6, PadCenter, '*'); }, "**ab**", 258},
        {"pad centre odd", "abc", 0, 256, [](Str& s) { s.pad(6, PadCenter, '*'); }, "*abc**", 259},
        {"pad left", "ab", 0, 256, [](Str& s) { s.pad(5, PadLeft, '0'); }, "000ab", 258},
        {"pad right", "ab", 0, 256, [](Str& s) { s.pad(5, PadRight, '.'); }, "ab...", 258},
        {"pad shorter does nothing", "abcdef", 0, 256, [](Str& s) { s.pad(3, PadRight, '.'); }, "abcdef", 6},
        {"pad negative does nothing", "ab", 0, 256, [](Str& s) { s.pad(-3, PadRight, '.'); }, "ab", 2},
        {"pad an empty string", "", 0, 256, [](Str& s) { s.pad(3, PadLeft, '-'); }, "---", 256},
        {"fixed pad stops at the capacity", "ab", 4, 0, [](Str& s) { s.pad(10, PadLeft, '*'); }, "**ab", 4},
        {"strip both", " \t a b \t", 0, 256, [](Str& s) { s.strip(StripBoth, " \t"); }, "a b", -1},
        {"strip all", "   ", 0, 256, [](Str& s) { s.strip(StripBoth, " \t"); }, "", -1},
        {"strip leading", "xxhixx", 0, 256, [](Str& s) { s.strip(StripLeading, "x"); }, "hixx", -1},
        {"strip trailing", "xxhixx", 0, 256, [](Str& s) { s.strip(StripTrailing, "x"); }, "xxhi", -1},
        {"strip a character", "--a-b--", 0, 256, [](Str& s) { s.strip(StripBoth, '-'); }, "a-b", -1},
        {"strip with an empty set", " a ", 0, 256, [](Str& s) { s.strip(StripBoth, ""); }, " a ", -1},
        {"strip with a null set", " a ", 0, 256, [](Str& s) { s.strip(StripBoth, static_cast<const char*>(nullptr)); }, " a ", -1},
        {"strip trailing only set", "aaa", 0, 256, [](Str& s) { s.strip(StripTrailing, "a"); }, "", -1},
        {"strip high characters", "\xe9x\xe9", 0, 256, [](Str& s) { s.strip(StripBoth, "\xe9"); }, "x", -1},
        {"lower", "AbC-Zz\xc4", 0, 256, [](Str& s) { s.toLower(); }, "abc-zz\xc4", -1},
        {"upper", "aBc-zZ\xe4", 0, 256, [](Str& s) { s.toUpper(); }, "ABC-ZZ\xe4", -1},
    };
    runEdits(std::begin(cases), std::end(cases));

    Str s("  a  ");
    EXPECT_STREQ(Str::stripped(s, StripLeading, " ").text(), "a  ");
    EXPECT_STREQ(Str::stripped(s, StripTrailing, ' ').text(), "  a");
    EXPECT_STREQ(s.text(), "  a  ");
    EXPECT_STREQ(Str::lowerCopy("MiXeD").text(), "mixed");
    EXPECT_STREQ(Str::upperCopy("MiXeD").text(), "MIXED");
    EXPECT_STREQ(Str::upperCopy(nullptr).text(), "");
}
