// Str limits: content is cut at 32767 characters by every operation, and any position or count
// from -32768 to 32767 stays inside the storage (the sanitizer build checks the memory side).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "strings/str.h"
#include "strings/str_tokenizer.h"

using namespace pellam;

namespace {

constexpr int Max = Str::MaxLength;

Str fullString()
{
    Str s;
    s.pad(Max, PadRight, 'a');
    return s;
}

void expectIntact(const Str& s, int length)
{
    EXPECT_EQ(s.length(), length);
    EXPECT_LE(s.length(), Max);
    EXPECT_LE(s.length(), s.capacity());
    EXPECT_EQ(s.text()[s.length()], '\0');
    EXPECT_EQ(std::string(s.text()).size(), static_cast<std::size_t>(s.length()));
}

}  // namespace

TEST(StrLimits, ContentIsCutAt32767)
{
    const std::string longText(40000, 'x');
    const struct {
        const char* name;
        std::function<Str()> make;
        int length;
    } cases[] = {
        {"construct from a 40000-character text", [&] { return Str(longText.c_str()); }, Max},
        {"assign a 40000-character text", [&] { Str s("a"); s = longText.c_str(); return s; }, Max},
        {"append one character at a time", [] { Str s; for (int i = 0; i < 33000; ++i) s.append('c'); return s; }, Max},
        {"append to a full string", [] { Str s = fullString(); s.append("more"); s += 'x'; return s; }, Max},
        {"append a long text", [&] { Str s("abc"); s.append(longText.c_str()); return s; }, Max},
        {"append a full Str to itself", [] { Str s = fullString(); s.append(s); return s; }, Max},
        {"insert into a full string", [] { Str s = fullString(); s.insert(5, "xyz"); return s; }, Max},
        {"insert a long text", [&] { Str s("abc"); s.insert(1, longText.c_str()); return s; }, Max},
        {"replace into a full string", [] { Str s = fullString(); s.replace("a", "bb", 0, 32767); return s; }, Max},
        {"section assignment", [&] { Str s("abc"); s.sub(1, 1) = longText.c_str(); return s; }, Max},
        {"pad to the limit", [] { Str s("ab"); s.pad(32767, PadCenter, '-'); return s; }, Max},
        {"concatenate two full strings", [] { return fullString() + fullString(); }, Max},
        {"concatenate a long text", [&] { return longText.c_str() + Str("x"); }, Max},
        {"ensure capacity at the limit", [] { Str s = fullString(); EXPECT_TRUE(s.ensureCapacity(Max)); return s; }, Max},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Str s = c.make();
        expectIntact(s, c.length);
        EXPECT_EQ(s.capacity(), Max);
    }

    Str full = fullString();
    EXPECT_FALSE(full.insert(Max, "x"));
    EXPECT_TRUE(full.insert(0, "x"));
    EXPECT_EQ(full.text()[0], 'x');
    EXPECT_EQ(full.length(), Max);
    EXPECT_EQ(full.replace("a", "bb", 0, 32767), Max / 2);  // each doubling pushes the rest out
    expectIntact(full, Max);
    EXPECT_EQ(full.count("a", 0), 0);
}

TEST(StrLimits, NullTextsAreEmptyEverywhere)
{
    const char* const null = nullptr;
    Str s(null);
    s.assign(null);
    s.assign(null, 5);
    s.append(null);
    s.append(null, 3);
    s += null;
    s << null;
    EXPECT_FALSE(s.insert(0, null));
    s.sub(0, 0) = null;
    EXPECT_EQ(s.find(null), 0);
    EXPECT_EQ(s.rfind(null), 0);
    EXPECT_EQ(s.count(null), 0);
    EXPECT_EQ(s.replace(null, null, 0, 5), 0);
    EXPECT_EQ(s.replace("x", null, 0, 5), 0);
    s.strip(StripBoth, null);
    EXPECT_EQ(s.compare(null), 0);
    EXPECT_TRUE(s == null);
    EXPECT_TRUE(null == s);
    EXPECT_TRUE(s.sub(0, 3) == null);
    EXPECT_STREQ((s + null).text(), "");
    EXPECT_STREQ((null + s).text(), "");
    EXPECT_STREQ(Str::lowerCopy(null).text(), "");
    StrTokenizer tokens(null, null);
    EXPECT_FALSE(tokens.nextToken(s));
    expectIntact(s, 0);
}

// Every position-taking operation, over every 16-bit position, on growable, fixed and shared
// strings: the results stay within the text and the storage is never overrun.
TEST(StrLimits, EveryPositionIsSafe)
{
    const std::function<Str()> makers[] = {
        [] { return Str("abcabc"); },
        [] { return Str("abcabc", 6, 0); },
        [] { return Str(); },
        [] { Str s("aBcAbC"); s.setCaseSensitive(0); return s; },
    };
    int which = 0;
    for (const auto& make : makers) {
        SCOPED_TRACE(which++);
        const Str original = make();
        const int len = original.length();
        for (int p = -32768; p <= 32767; ++p) {
            const int16_t p16 = static_cast<int16_t>(p);
            Str s = make();
            Str shared(s);
            int16_t position = p16;
            int found = s.find("bc", p);
            ASSERT_TRUE(found == -1 || (found >= 0 && found + 2 <= len));
            found = s.rfind("bc", p);
            ASSERT_TRUE(found == -1 || (found >= 0 && found + 2 <= len));
            s.find("c", position);
            position = p16;
            s.rfind("", position);
            ASSERT_LE(position, len);
            ASSERT_GE(s.count("b", p), 0);
            ASSERT_GE(s.countChar('c', p), 0);
            ASSERT_LE(s.countChar('c', p), len);
            (void)s[p16];
            (void)s.text(p16);
            (void)(s.sub(p, 2) == "bc");
            (void)(s.sub(0, p) == s.sub(p, 3));
            position = p16;
            s.replace("c", "XY", position, 2);
            s.insert(p, "q");
            s.remove(p, 3);
            s.remove(1, p);
            s.sub(p, p) = "zz";
            s.sub(1, p) = "";
            s.pad(p16 > 40 ? 40 : p16, PadCenter, '.');
            s.setLength(p16 > 40 ? 40 : p16);
            ASSERT_LE(s.length(), s.capacity());
            ASSERT_EQ(std::string(s.text()).size(), static_cast<std::size_t>(s.length()));
            ASSERT_STREQ(shared.text(), original.text());
        }
    }
}

TEST(StrLimits, LargePositionsOnAFullString)
{
    Str s = fullString();
    for (int p : {-32768, -1, 0, 1, Max - 2, Max - 1, Max}) {
        SCOPED_TRACE(p);
        Str t(s);
        t.insert(p, "xy");
        t.remove(p, 32767);
        t.sub(p, 32767) = "tail";
        int16_t position = static_cast<int16_t>(p);
        t.replace("a", "bcd", position, 32767);
        expectIntact(t, t.length());
        EXPECT_EQ(s.length(), Max);
    }
}

TEST(StrLimits, ManyCopiesOfOneString)
{
    // The 16-bit reference count never wraps: beyond 32767 users, copies are private.
    std::vector<Str> copies;
    Str original("shared");
    copies.reserve(40000);
    for (int i = 0; i < 40000; ++i) copies.emplace_back(original);
    EXPECT_EQ(original.refCount(), 32767);
    copies.clear();
    EXPECT_EQ(original.refCount(), 1);
    EXPECT_STREQ(original.text(), "shared");

    std::vector<Str> empties(40000);
    empties.clear();
    Str stillEmpty;
    EXPECT_TRUE(stillEmpty.usesSharedEmpty());
    EXPECT_STREQ(stillEmpty.text(), "");
}
