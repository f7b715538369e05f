// How a value given as text reads as a number when it is compared with a numeric field: the
// whole text, decimal only, finite.
#include <gtest/gtest.h>

#include "tables/table.h"

namespace {

TEST(ReadsAsNumberTest, TakesWholeDecimalTextsOnly)
{
    struct Case {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {"42", true, 42},     {"-1.5", true, -1.5}, {".5", true, 0.5},  {"1e3", true, 1000},
        {"", false, 0},       {" 1", false, 0},     {"1 ", false, 0},   {"12abc", false, 0},
        {"0x10", false, 0},   {"inf", false, 0},    {"nan", false, 0},  {"1e999", false, 0},
        {"-", false, 0},      {"e", false, 0},
    };
    for (const Case& c : cases) {
        double out = -7;
        EXPECT_EQ(pellam::tables::readsAsNumber(c.text, out), c.reads) << c.text;
        if (c.reads) {
            EXPECT_DOUBLE_EQ(out, c.value) << c.text;
        }
    }
}

}  // namespace
