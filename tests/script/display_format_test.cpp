// Display formats, as both hosts apply them: numbers (widths, decimals, separators, zeros, sign,
// blank zero), logicals, texts, and codes that are refused with their name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "script/display_format.h"

namespace {

using pellam::script::DisplayFormat;

DisplayFormat readOrFail(const std::string& codes)
{
    std::string error;
    const std::optional<DisplayFormat> f = DisplayFormat::read(codes, error);
    EXPECT_TRUE(f.has_value()) << codes << ": " << error;
    EXPECT_EQ(error, "") << codes;
    return f.value_or(DisplayFormat{});
}

TEST(DisplayFormat, Numbers)
{
    struct Case {
        const char* codes;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"", 12.5, "12.5"},
        {"", 3, "3"},
        {"", -0.0, "0"},
        {"", 1e20, "1E+20"},
        {"W0.0,ENW", 12.7, "13"},  // the lookup's price format: whole units, as wide as needed
        {"W0.0,ENW", 12.5, "12"},  // halves round to even
        {"W0.0,ENW", 0.25, "0"},
        {"W0.0,ENW", 993.39, "993"},
        {"W0.0,ENW", -7.6, "-8"},
        {"W0.0,ENW", -0.4, "0"},  // no "-0"
        {"W8.2", 3.14159, "    3.14"},
        {"W2.2", 3.14159, "3.14"},  // wider than the width: not cut
        {"W0.3", 2, "2.000"},
        {"W0.40", 1, "1.000000000000000"},  // at most 15 decimals
        {"W10.2,EC", 1234567.891, "1,234,567.89"},
        {"EC", 999, "999"},
        {"EC", -1234.5, "-1,234.5"},
        {"E$C", -1234.5, "-$1,234.5"},
        {"W6,EZ", 42, "000042"},
        {"W6,EZ", -42, "-00042"},
        {"W6,EZ$", 4, "$00004"},
        {"W6,AL", 42, "42    "},
        {"W6,AC", 42, "  42  "},
        {"W3.1,EB", 0, "   "},
        {"W3.1,EB", 0.5, "0.5"},
        {"w5.1,ec", 1000, "1,000.0"},  // codes ignore case
        {"W4,,AR", 1, "   1"},  // an empty code is skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        EXPECT_EQ(readOrFail(c.codes).number(c.value), c.text);
    }
}

// A width is read whole: one beyond the widest field makes the widest, never a width of its first
// digits ("W12345" is not 1234 wide).
TEST(DisplayFormat, WidthsAreReadWholeUpToTheWidest)
{
    EXPECT_EQ(readOrFail("W1234").number(1).size(), 1234u);
    EXPECT_EQ(readOrFail("W9999").number(1).size(), 9999u);
    EXPECT_EQ(readOrFail("W12345").number(1).size(), 9999u);
    EXPECT_EQ(readOrFail("W99999999999999999999,EZ").number(1).size(), 9999u);
}

TEST(DisplayFormat, LogicalsAndTexts)
{
    EXPECT_EQ(readOrFail("").logical(true), "True");
    EXPECT_EQ(readOrFail("LY").logical(false), "No");
    EXPECT_EQ(readOrFail("LO,W4,AR").logical(true), "  On");
    EXPECT_EQ(readOrFail("W7,AC").text("ab"), "  ab   ");
    EXPECT_EQ(readOrFail("W4").text("ab"), "ab  ");
    EXPECT_EQ(readOrFail("CU").text("Up 1"), "UP 1");
    EXPECT_EQ(readOrFail("CL,W5,AR").text("LoW"), "  low");
    // Number codes leave a text alone.
    EXPECT_EQ(readOrFail("W0.0,ENW,EC").text("12.5"), "12.5");
}

TEST(DisplayFormat, UnknownCodesAreNamed)
{
    const char* cases[][2] = {
        {"Q9", "Q9"},          {"W0.0,EX", "EX"},  {"W1x", "W1x"},   {"W1.2.3", "W1.2.3"},
        {"AX", "AX"},          {"ALR", "ALR"},     {"C", "C"},       {"LT,LN", "LN"},
        {"W0.0, ENW", " ENW"},  // a blank is part of the code
    };
    for (const auto& [codes, named] : cases) {
        SCOPED_TRACE(codes);
        std::string error;
        EXPECT_FALSE(DisplayFormat::read(codes, error).has_value());
        EXPECT_EQ(error, std::string("unknown display format \"") + named + "\"");
    }
}

}  // namespace
