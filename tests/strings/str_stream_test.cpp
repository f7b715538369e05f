// StrStream: output through a Str's attached stream, lazy length, growth and moving storage.
#include <gtest/gtest.h>

#include <iomanip>
#include <string>

#include "strings/str.h"
#include "strings/str_stream.h"

using pellam::Str;

TEST(StrStream, SixtyNumbersGrowByOneStep)
{
    Str s;
    s << int16_t{12345};
    EXPECT_TRUE(s.hasStream());
    EXPECT_EQ(s.capacity(), 256);
    std::string expected = "12345";
    for (int i = 1; i < 60; ++i) {
        s << int16_t{12345};
        expected += "12345";
        const int written = 5 * (i + 1);
        EXPECT_EQ(s.capacity(), written <= 256 ? 256 : 512) << "after " << written << " characters";
    }
    EXPECT_EQ(s.length(), 300);
    EXPECT_STREQ(s.text(), expected.c_str());
}

TEST(StrStream, CopyTakenBeforeMoreOutputKeepsItsText)
{
    Str s("n=");
    s << int32_t{42};
    Str copy(s);
    EXPECT_TRUE(copy.sharesWith(s));
    s << int32_t{-7};
    s << int16_t{0};
    EXPECT_STREQ(copy.text(), "n=42");
    EXPECT_EQ(copy.length(), 4);
    EXPECT_STREQ(s.text(), "n=42-70");
    EXPECT_EQ(s.length(), 7);

    // The same when the copy is taken without asking for the length first.
    Str t;
    t << int16_t{1};
    t << int16_t{2};
    Str u;
    u = t;
    t << int16_t{3};
    EXPECT_EQ(u.length(), 2);
    EXPECT_STREQ(u.text(), "12");
    EXPECT_STREQ(t.text(), "123");
}

TEST(StrStream, LengthIsTakenLazilyAndOtherOperationsContinueFromIt)
{
    Str s("ab");
    s << int16_t{-32768};
    EXPECT_EQ(s.length(), 8);
    s.append("x");
    s << int32_t{9};
    EXPECT_STREQ(s.text(), "ab-32768x9");
    s.remove(0, 2);
    s << int16_t{1};
    EXPECT_STREQ(s.text(), "-32768x91");
    s = "new";
    s << int16_t{5};
    EXPECT_STREQ(s.text(), "new5");
    EXPECT_TRUE(s.hasStream());
}

TEST(StrStream, FormattedOutputThroughTheStream)
{
    Str s;
    s.stream() << std::setw(6) << std::setfill('0') << 42 << ' ' << std::hex << 255 << " " << 1.5;
    EXPECT_STREQ(s.text(), "000042 ff 1.5");
    s.stream() << std::dec << 10;  // the stream keeps its format state between outputs
    EXPECT_STREQ(s.text(), "000042 ff 1.510");
}

TEST(StrStream, FixedStringsCutAndRecoverWhenRoomReturns)
{
    Str s("abc", 5, 0);
    s << int16_t{12345};
    EXPECT_STREQ(s.text(), "abc12");
    EXPECT_EQ(s.capacity(), 5);
    s << int16_t{9};
    EXPECT_STREQ(s.text(), "abc12");
    s.remove(0, 3);
    s << int16_t{9};
    EXPECT_STREQ(s.text(), "129");
}

TEST(StrStream, StreamMovesWithTheRepresentation)
{
    Str s("x", 0, 4);
    s << int16_t{1234};  // 1 -> 5 characters, growth step 4
    EXPECT_STREQ(s.text(), "x1234");
    EXPECT_GE(s.capacity(), 5);
    s.ensureCapacity(1000);  // the storage moves
    s << int16_t{5};
    EXPECT_STREQ(s.text(), "x12345");
    Str other("zz");
    other << int16_t{7};
    s = other;  // s drops its stream with its old representation and shares other's
    EXPECT_TRUE(s.sharesWith(other));
    s << int16_t{8};
    EXPECT_STREQ(s.text(), "zz78");
    EXPECT_STREQ(other.text(), "zz7");
}

TEST(StrStream, SeekStaysInsideTheStorage)
{
    Str s("abcdef");
    pellam::StrStream& out = s.stream();
    EXPECT_EQ(static_cast<int>(out.tellp()), 6);
    out.seekp(2);
    out << 'X';
    EXPECT_STREQ(s.text(), "abX");
    const int capacity = s.capacity();
    out.seekp(capacity + 1);
    EXPECT_TRUE(out.fail());
    out.clear();
    out.seekp(-1, std::ios_base::beg);
    EXPECT_TRUE(out.fail());
    out.clear();
    out.seekp(0, std::ios_base::end);
    EXPECT_EQ(static_cast<int>(out.tellp()), capacity);
    out.seekp(1, std::ios_base::beg);
    out.seekp(1, std::ios_base::cur);
    EXPECT_EQ(static_cast<int>(out.tellp()), 2);
    EXPECT_EQ(out.rdbuf()->pubsync(), 0);
}

TEST(StrStream, OutputStopsAtTheLengthLimit)
{
    Str s;
    for (int i = 0; i < 7000; ++i) s << int16_t{12345};  // 35000 characters offered
    EXPECT_EQ(s.length(), Str::MaxLength);
    EXPECT_EQ(s.capacity(), Str::MaxLength);
    EXPECT_EQ(s.text()[Str::MaxLength], '\0');
    EXPECT_EQ(s.text()[0], '1');
    EXPECT_EQ(s.text()[Str::MaxLength - 1], '2');  // 32767 = 5 * 6553 + 2
}
