// The number rules of the input dialogs: the number format, where a typed number starts, and the
// integer and number conversions of the checks.
#include "dialogs/input_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "frame/module_state.h"

namespace {

using pellam::FirstNumberStart;
using pellam::FormatInputNumber;
using pellam::TypedInteger;
using pellam::TypedNumber;

TEST(InputNumberFormat, FifteenPlacesAroundThePoint)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1.5, "1.50000000000000"},
        {-2.25, "-2.2500000000000"},
        {100, "100.000000000000"},
        {2.5, "2.50000000000000"},
        {0, "0.00000000000000"},
        {123456789012345.0, "123456789012345.000000"},  // 15 before the point: 6 after
        {12345678901234.0, "12345678901234.0"},
        {-0.125, "-0.1250000000000"},
        {1e20, "100000000000000000000.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(FormatInputNumber(c.value).text(), c.text);
    }
}

TEST(InputNumberFormat, HugeValuesKeepAllTheirDigits)
{
    const std::string text = FormatInputNumber(1e300).text();
    EXPECT_EQ(text.size(), 301u + 7u);
    EXPECT_EQ(text.substr(0, 2), "10");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
}

TEST(InputNumberStart, OptionalMinusDirectlyBeforeADigit)
{
    struct Case {
        const char* text;
        int start;
    };
    const Case cases[] = {
        {"12.5", 0}, {"$ 12.5", 2}, {"-3", 0}, {"- 3", 2}, {"x-3", 1}, {"abc", -1}, {"", -1}, {"--7", 1}, {"-", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FirstNumberStart(c.text), c.start);
    }
    EXPECT_EQ(FirstNumberStart(nullptr), -1);
}

TEST(InputNumberConversion, IntegersAsAtolReadsThem)
{
    struct Case {
        const char* text;
        bool found;
        int64_t value;
    };
    const Case cases[] = {
        {"7", true, 7},           {"3.9", true, 3},       {"1,500", true, 1500},  {"-1,234,567", true, -1234567},
        {"abc", false, 0},        {"about 42 pieces", true, 42}, {"0012", true, 12}, {"-0", true, 0},
        {"2147483648", true, 2147483648LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t value = -99;
        EXPECT_EQ(TypedInteger(c.text, value), c.found);
        if (c.found) {
            EXPECT_EQ(value, c.value);
        }
    }
    // Far too many digits never wrap into the 32-bit range.
    int64_t value = 0;
    ASSERT_TRUE(TypedInteger("99999999999999999999999999", value));
    EXPECT_GT(value, int64_t{INT32_MAX});
    ASSERT_TRUE(TypedInteger("-99999999999999999999999999", value));
    EXPECT_LT(value, int64_t{INT32_MIN});
}

TEST(InputNumberConversion, NumbersAsAtofReadsThem)
{
    struct Case {
        const char* text;
        bool found;
        double value;
    };
    const Case cases[] = {
        {"12.5", true, 12.5}, {"$ 12.5", true, 12.5}, {"1,250.5", true, 1250.5}, {"-0.25 kg", true, -0.25},
        {"1e3", true, 1000},  {"none", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -99;
        EXPECT_EQ(TypedNumber(c.text, value), c.found);
        if (c.found) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST(InputNumberConversion, SeparatorsFromTheSystemSettings)
{
    pellam::ModuleState& state = pellam::moduleState();
    const pellam::NumberSeparators saved = state.separators;
    state.separators.thousands[0] = '.';
    state.separators.decimal[0] = ',';
    int64_t integer = 0;
    double number = 0;
    EXPECT_TRUE(TypedInteger("1.500", integer));
    EXPECT_EQ(integer, 1500);
    EXPECT_TRUE(TypedNumber("1.250,75", number));
    EXPECT_DOUBLE_EQ(number, 1250.75);
    state.separators = saved;
}

TEST(InputNumberConversion, TextsOfTheNumberFormatReadBackWhateverTheSeparators)
{
    pellam::ModuleState& state = pellam::moduleState();
    const pellam::NumberSeparators saved = state.separators;
    struct Separators {
        char thousands;
        char decimal;
    };
    const Separators separators[] = {{',', '.'}, {'.', ','}, {'.', '\0'}, {'\0', ','}, {' ', ','}, {'.', '.'}};
    const double values[] = {1234.5, 0, -2.25, 100000, 0.125, -987654.321, 1e15};
    for (const Separators& sep : separators) {
        state.separators.thousands[0] = sep.thousands;
        state.separators.decimal[0] = sep.decimal;
        for (double value : values) {
            const std::string text = pellam::FormatInputNumber(value).text();
            SCOPED_TRACE(text + " with thousands '" + std::string(1, sep.thousands) + "' decimal '" +
                         std::string(1, sep.decimal) + "'");
            double read = -1;
            EXPECT_TRUE(TypedNumber(text.c_str(), read));
            EXPECT_DOUBLE_EQ(read, value);
            // In front of other text, as an edited initial value would stand.
            EXPECT_TRUE(TypedNumber(("$ " + text).c_str(), read));
            EXPECT_DOUBLE_EQ(read, value);
        }
    }
    state.separators = saved;
}

}  // namespace
