// VarStore: replacing and separating variables, decimal storage and reading, pointer lifetime.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/var_store.h"

using pellam::VarStore;

TEST(VarStore, SettingAgainReplacesTheOneEntry)
{
    VarStore store;
    store.setString("Operation", "NextPage");
    store.setString("Operation", "PriorPage");
    EXPECT_EQ(store.size(), 1u);
    EXPECT_STREQ(store.getString("Operation"), "PriorPage");
    store.setInt("Operation", 7);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_STREQ(store.getString("Operation"), "7");
}

TEST(VarStore, NamesAreComparedExactly)
{
    VarStore store;
    const struct {
        const char* name;
        const char* value;
    } entries[] = {
        {"RecordNo", "1"}, {"recordno", "2"}, {"RECORDNO", "3"}, {"RecordNo ", "4"},
        {" RecordNo", "5"}, {"", "6"}, {"Record", "7"}, {"\xe9t\xe9", "8"}, {"\xc9T\xc9", "9"},
    };
    for (const auto& e : entries) store.setString(e.name, e.value);
    EXPECT_EQ(store.size(), std::size(entries));
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string("name '") + e.name + "'");
        EXPECT_STREQ(store.getString(e.name), e.value);
    }
    EXPECT_STREQ(store.getString("RecordN"), "");
    EXPECT_STREQ(store.getString("RecordNo  "), "");
}

TEST(VarStore, MissingAndEmptyVariablesReadAsEmptyOrZero)
{
    VarStore store;
    EXPECT_STREQ(store.getString("Missing"), "");
    EXPECT_EQ(store.getInt("Missing"), 0);
    EXPECT_EQ(store.getLong("Missing"), 0);
    store.setString("Empty", "");
    EXPECT_EQ(store.size(), 1u);  // a variable set to the empty text still exists
    EXPECT_STREQ(store.getString("Empty"), "");
    EXPECT_EQ(store.getLong("Empty"), 0);
}

TEST(VarStore, NullTextsCountAsEmpty)
{
    VarStore store;
    store.setString(nullptr, "by null");
    EXPECT_STREQ(store.getString(""), "by null");
    store.setString("", nullptr);
    EXPECT_STREQ(store.getString(nullptr), "");
    store.setString("Value", nullptr);
    EXPECT_STREQ(store.getString("Value"), "");
    store.setLong(nullptr, 12);
    EXPECT_EQ(store.getLong(""), 12);
    EXPECT_EQ(store.size(), 2u);
}

TEST(VarStore, IntegersAreStoredAsPlainDecimalText)
{
    const struct {
        int32_t value;
        bool asInt;
        const char* text;
    } cases[] = {
        {0, true, "0"},           {0, false, "0"},
        {-32768, true, "-32768"}, {32767, true, "32767"},
        {-1, true, "-1"},         {70000, false, "70000"},
        {INT32_MIN, false, "-2147483648"}, {INT32_MAX, false, "2147483647"},
        {-100, false, "-100"},
    };
    VarStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.asInt)
            store.setInt("n", static_cast<int16_t>(c.value));
        else
            store.setLong("n", c.value);
        EXPECT_STREQ(store.getString("n"), c.text);
    }
}

TEST(VarStore, IntegerGettersReadTheLeadingNumber)
{
    const struct {
        const char* text;
        int32_t asLong;
        int16_t asInt;
    } cases[] = {
        {"-32768", -32768, -32768},
        {"70000", 70000, 4464},
        {"  -15abc", -15, -15},
        {"+42", 42, 42},
        {"\t\n\v\f\r 9", 9, 9},
        {"007", 7, 7},
        {"12 34", 12, 12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"+-5", 0, 0},
        {"--5", 0, 0},
        {"- 5", 0, 0},
        {"65535", 65535, -1},
        {"65536", 65536, 0},
        {"2147483647", INT32_MAX, -1},
        {"-2147483648", INT32_MIN, 0},
        // Overflow wraps modulo 2^32.
        {"2147483648", INT32_MIN, 0},
        {"4294967296", 0, 0},
        {"4294967297", 1, 1},
        {"-4294967295", 1, 1},
        {"99999999999999999999", 1661992959, -1},
        {"18446744073709551617000000000000000000001", -559939583, 1},
    };
    VarStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        store.setString("v", c.text);
        EXPECT_EQ(store.getLong("v"), c.asLong);
        EXPECT_EQ(store.getInt("v"), c.asInt);
    }
}

TEST(VarStore, IntAndLongSettersRoundTripThroughBothGetters)
{
    VarStore store;
    store.setInt("a", -32768);
    EXPECT_EQ(store.getInt("a"), -32768);
    EXPECT_EQ(store.getLong("a"), -32768);
    store.setLong("b", 70000);
    EXPECT_EQ(store.getInt("b"), 4464);
    EXPECT_EQ(store.getLong("b"), 70000);
    store.setLong("c", -70000);
    EXPECT_EQ(store.getInt("c"), static_cast<int16_t>(-70000 & 0xFFFF));
}

TEST(VarStore, ValuesAreCopiedNotReferenced)
{
    VarStore store;
    char name[] = "Title";
    char value[] = "first";
    store.setString(name, value);
    value[0] = 'X';
    name[0] = 'X';
    EXPECT_STREQ(store.getString("Title"), "first");
    EXPECT_STREQ(store.getString("Xitle"), "");
}

TEST(VarStore, SettingFromItsOwnStoredText)
{
    VarStore store;
    store.setString("Line", "a longer value than any small-string buffer holds, to be sure");
    store.setString("Line", store.getString("Line"));
    EXPECT_STREQ(store.getString("Line"), "a longer value than any small-string buffer holds, to be sure");
    store.setString("Line", store.getString("Line") + 2);
    EXPECT_STREQ(store.getString("Line"), "longer value than any small-string buffer holds, to be sure");
    // A stored value used as the name of another variable.
    store.setString(store.getString("Line"), "named by a value");
    EXPECT_STREQ(store.getString("longer value than any small-string buffer holds, to be sure"),
                 "named by a value");
}

TEST(VarStore, LongTextsAreKeptWhole)
{
    VarStore store;
    const std::string name(40000, 'n');
    const std::string value(100000, 'v');
    store.setString(name.c_str(), value.c_str());
    EXPECT_EQ(std::string(store.getString(name.c_str())), value);
}

// Pointers to other variables survive any number of insertions and replacements.
TEST(VarStore, PointersStayValidWhileOtherVariablesChange)
{
    VarStore store;
    store.setString("Line", "the current line");
    store.setString("Short", "s");
    const char* line = store.getString("Line");
    const char* shortValue = store.getString("Short");
    for (int i = 0; i < 100000; ++i) {
        std::string name = "Var" + std::to_string(i);
        store.setString(name.c_str(), name.c_str());
    }
    for (int i = 0; i < 1000; ++i) store.setLong("Var5", i);
    EXPECT_EQ(store.size(), 100002u);
    EXPECT_EQ(line, store.getString("Line"));
    EXPECT_STREQ(line, "the current line");
    EXPECT_EQ(shortValue, store.getString("Short"));
    EXPECT_STREQ(shortValue, "s");
    EXPECT_STREQ(store.getString("Var99999"), "Var99999");
    EXPECT_EQ(store.getLong("Var5"), 999);
}

TEST(VarStore, ModuleOperationsShareOneStore)
{
    pellam::setString("ModuleTest.Name", "x");
    pellam::setInt("ModuleTest.Int", -5);
    pellam::setLong("ModuleTest.Long", 123456789);
    EXPECT_STREQ(pellam::varStore().getString("ModuleTest.Name"), "x");
    EXPECT_STREQ(pellam::getString("ModuleTest.Int"), "-5");
    EXPECT_EQ(pellam::getInt("ModuleTest.Int"), -5);
    EXPECT_EQ(pellam::getLong("ModuleTest.Long"), 123456789);
    EXPECT_EQ(&pellam::varStore(), &pellam::varStore());
}
