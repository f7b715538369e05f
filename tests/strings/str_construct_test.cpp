// Str construction, capacities, the growth rule, sharing, copy-on-write and the case flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "strings/str.h"
#include "strings/str_stream.h"

using pellam::Str;

namespace {

struct CapacityCase {
    const char* name;
    std::function<Str()> make;
    const char* text;
    int capacity;
};

}  // namespace

TEST(StrConstruct, CapacitiesFollowTheGrowthRule)
{
    const CapacityCase cases[] = {
        {"text gets its length", [] { return Str("abc"); }, "abc", 3},
        {"one more grows by a step", [] { Str s("abc"); s.append('d'); return s; }, "abcd", 259},
        {"empty text gets 256", [] { return Str(""); }, "", 256},
        {"null text gets 256", [] { return Str(static_cast<const char*>(nullptr)); }, "", 256},
        {"initial capacity wins when larger", [] { return Str("abc", 10); }, "abc", 10},
        {"text wins when longer", [] { return Str("abcdef", 4); }, "abcdef", 6},
        {"fixed keeps its capacity", [] { return Str("abcdefgh", 5, 0); }, "abcde", 5},
        {"fixed with capacity 0 gets 256", [] { return Str("ab", 0, 0); }, "ab", 256},
        {"default is the shared empty", [] { return Str(); }, "", 0},
        {"first append to a default takes what it needs", [] { Str s; s.append("xy"); return s; }, "xy", 2},
        {"then grows by the step", [] { Str s; s.append("xy"); s.append('z'); return s; }, "xyz", 258},
        {"first append respects the initial capacity", [] { Str s(100, 256); s.append("xy"); return s; }, "xy", 100},
        {"growth step 10", [] { Str s("abc", 0, 10); s.append('d'); return s; }, "abcd", 13},
        {"growth by what is needed when more than a step",
         [] { Str s("abc", 0, 10); s.append("0123456789abcdef"); return s; }, "abc0123456789abcdef", 19},
        {"fixed from empty takes the initial capacity", [] { Str s(5, 0); s = "abcdefgh"; return s; }, "abcde", 5},
        {"fixed cuts appends", [] { Str s(5, 0); s = "abcd"; s.append("xyz"); return s; }, "abcdx", 5},
        {"assign into a larger string keeps its capacity", [] { Str s("abcdef"); s = "x"; return s; }, "x", 6},
        {"assign a longer text grows by a step", [] { Str s("ab"); s = "abcdef"; return s; }, "abcdef", 258},
        {"copy with growth 0 gets its own capacity", [] { Str a("abcdef"); return Str(Str(a, 4, 0)); }, "abcd", 4},
        {"concatenation is exact", [] { return Str("ab") + "cde"; }, "abcde", 5},
        {"empty concatenation gets 256", [] { return Str() + ""; }, "", 256},
        {"concatenation with a char", [] { return Str("ab") + 'c'; }, "abc", 3},
        {"string from a section", [] { Str a("abcdef"); return Str(a.sub(1, 3)); }, "bcd", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Str s = c.make();
        EXPECT_STREQ(s.text(), c.text);
        EXPECT_EQ(s.length(), static_cast<int>(std::string(c.text).size()));
        EXPECT_EQ(s.capacity(), c.capacity);
    }
}

TEST(StrConstruct, EmptyStringsShareOneRepresentation)
{
    Str a;
    Str b(10, 0);
    EXPECT_TRUE(a.usesSharedEmpty());
    EXPECT_TRUE(b.usesSharedEmpty());
    EXPECT_TRUE(a.sharesWith(b));
    EXPECT_STREQ(a.text(), "");
    a.append('x');
    EXPECT_FALSE(a.usesSharedEmpty());
    EXPECT_TRUE(b.usesSharedEmpty());
    EXPECT_STREQ(b.text(), "");
}

TEST(StrConstruct, CopiesShareUntilOneChanges)
{
    Str a("hello");
    Str b(a);
    Str c;
    c = a;
    EXPECT_TRUE(a.sharesWith(b));
    EXPECT_TRUE(a.sharesWith(c));
    EXPECT_EQ(a.refCount(), 3);

    b.append(" world");
    EXPECT_FALSE(a.sharesWith(b));
    EXPECT_STREQ(a.text(), "hello");
    EXPECT_STREQ(b.text(), "hello world");
    EXPECT_EQ(a.refCount(), 2);

    c.at(0) = 'J';
    EXPECT_STREQ(a.text(), "hello");
    EXPECT_STREQ(c.text(), "Jello");
    EXPECT_EQ(a.refCount(), 1);
    // A private copy made only for sharing keeps the capacity.
    EXPECT_EQ(c.capacity(), a.capacity());
}

TEST(StrConstruct, EveryChangingOperationCopiesFirst)
{
    const std::function<void(Str&)> changes[] = {
        [](Str& s) { s.append('x'); },
        [](Str& s) { s.insert(0, "x"); },
        [](Str& s) { s.remove(0, 1); },
        [](Str& s) { s.sub(0, 1) = "x"; },
        [](Str& s) { s.pad(10, pellam::PadRight, '*'); },
        [](Str& s) { s.strip(pellam::StripBoth, "a"); },
        [](Str& s) { s.toUpper(); },
        [](Str& s) { s.toLower(); },
        [](Str& s) { s.replace("b", "x", 0, 10); },
        [](Str& s) { s.setLength(1); },
        [](Str& s) { s.storage()[0] = 'x'; },
        [](Str& s) { s << int16_t{5}; },
        [](Str& s) { s.at(1) = 'x'; },
    };
    int index = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(index++);
        Str original("aBcBa");
        Str copy(original);
        change(copy);
        EXPECT_STREQ(original.text(), "aBcBa");
        EXPECT_EQ(original.length(), 5);
    }
}

TEST(StrConstruct, FixedStringsNeverShareTheirStorageForWriting)
{
    Str fixed("abc", 5, 0);
    Str copy(fixed);  // a growable copy shares the fixed string's representation
    EXPECT_TRUE(copy.sharesWith(fixed));
    fixed.append("defgh");
    EXPECT_STREQ(fixed.text(), "abcde");
    EXPECT_EQ(fixed.capacity(), 5);
    EXPECT_STREQ(copy.text(), "abc");

    Str other("0123456789");
    fixed = other;  // a fixed destination copies and cuts
    EXPECT_FALSE(fixed.sharesWith(other));
    EXPECT_STREQ(fixed.text(), "01234");
    EXPECT_EQ(fixed.capacity(), 5);
}

TEST(StrConstruct, AssignmentSharesAndSelfAssignmentChangesNothing)
{
    Str a("abc");
    const Str& alias = a;
    a = alias;
    EXPECT_STREQ(a.text(), "abc");
    EXPECT_EQ(a.refCount(), 1);

    Str b("xyz");
    b = a;
    EXPECT_TRUE(b.sharesWith(a));
    b = a;
    EXPECT_EQ(a.refCount(), 2);

    Str empty;
    empty.append(a);  // appending to an empty string shares
    EXPECT_TRUE(empty.sharesWith(a));
}

TEST(StrConstruct, AssignFromOwnTextIsSafe)
{
    Str a("abcdef");
    a.assign(a.text(2));
    EXPECT_STREQ(a.text(), "cdef");
    a.assign(a.text(), 2);
    EXPECT_STREQ(a.text(), "cd");
    Str b("xyz");
    b.append(b);
    EXPECT_STREQ(b.text(), "xyzxyz");
    b.append(b.text(3));
    EXPECT_STREQ(b.text(), "xyzxyzxyz");
    b.insert(1, b.text());
    EXPECT_STREQ(b.text(), "xxyzxyzxyzyzxyzxyz");
    b.assign(b.sub(3, 4));
    EXPECT_STREQ(b.text(), "zxyz");
}

TEST(StrConstruct, CaseFlagBelongsToTheObject)
{
    Str a("xxabc");
    EXPECT_TRUE(a.isCaseSensitive());
    a.setCaseSensitive(0);
    EXPECT_FALSE(a.isCaseSensitive());
    EXPECT_EQ(a.flags(), 1);
    EXPECT_EQ(a.find("ABC", 0), 2);

    Str copy(a);
    EXPECT_TRUE(copy.isCaseSensitive());
    EXPECT_EQ(copy.find("ABC", 0), -1);
    Str assigned;
    assigned.setCaseSensitive(0);
    assigned = Str("QQ");
    EXPECT_FALSE(assigned.isCaseSensitive());  // assignment keeps the destination's flag

    a.setCaseSensitive(5);
    EXPECT_TRUE(a.isCaseSensitive());
    EXPECT_EQ(a.flags(), 0);
}

TEST(StrConstruct, NumbersAndToLong)
{
    EXPECT_STREQ(Str::fromNumber(int16_t{-32768}).text(), "-32768");
    EXPECT_STREQ(Str::fromNumber(int16_t{0}).text(), "0");
    EXPECT_STREQ(Str::fromNumber(int32_t{1234567}).text(), "1234567");
    EXPECT_STREQ(Str::fromNumber(int32_t{INT32_MIN}).text(), "-2147483648");
    EXPECT_EQ(Str::fromNumber(int16_t{7}).capacity(), 256);

    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"  -15abc", -15}, {"42", 42}, {"+7", 7}, {"\t\n 12", 12}, {"abc", 0}, {"", 0}, {"-", 0},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"99999999999999999999", INT32_MAX},  // clamped, as strtol does
        {"-99999999999999999999", INT32_MIN}, {"- 5", 0}, {"12 34", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Str(c.text).toLong(), c.value);
    }
}

TEST(StrConstruct, AccessOutsideTheTextIsHarmless)
{
    Str s("abc");
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(s[3], '\0');
    EXPECT_EQ(s[-1], '\0');
    EXPECT_EQ(s[32767], '\0');
    EXPECT_STREQ(s.text(1), "bc");
    EXPECT_STREQ(s.text(3), "");
    EXPECT_STREQ(s.text(-5), "abc");
    EXPECT_STREQ(s.text(100), "");
    s.at(-1) = 'x';
    s.at(32767) = 'x';
    EXPECT_STREQ(s.text(), "abc");
}

TEST(StrConstruct, WipeZeroesPrivateStorageAndLeavesSharedStorageAlone)
{
    Str own("secret", 10);
    const char* storage = own.text();
    own.wipe();
    EXPECT_STREQ(own.text(), "");
    EXPECT_EQ(own.text(), storage);  // kept for reuse
    EXPECT_EQ(own.capacity(), 10);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(storage[i], '\0') << "byte " << i;

    Str kept("secret");
    Str copy(kept);
    copy.wipe();
    EXPECT_STREQ(copy.text(), "");
    EXPECT_STREQ(kept.text(), "secret");
    EXPECT_EQ(kept.refCount(), 1);

    Str streamed;
    streamed.stream() << "hidden";
    streamed.wipe();
    EXPECT_EQ(streamed.length(), 0);
    streamed.stream() << "x";
    EXPECT_STREQ(streamed.text(), "x");

    Str empty;
    empty.wipe();
    EXPECT_TRUE(empty.usesSharedEmpty());
}
