// The variable store exports, bound by name from a freshly loaded libpellam.so.
#include <cstdint>
#include <string>

#include "fresh_library.h"

namespace {

// Checks how the store keeps texts and numbers under names, through function pointers looked up in
// the loaded library. bindExports fills those pointers by export name, so a library has to be
// loaded before a test can call through them. Values set as numbers are read back as text and the
// other way round, since both views share one entry.
class VarStoreExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(setString, "PLSETSTRINGVAR");
        bind(setInt, "PLSETINTVAR");
        bind(setLong, "PLSETLONGVAR");
        bind(getString, "PLGETSTRINGVAR");
        bind(getInt, "PLGETINTVAR");
        bind(getLong, "PLGETLONGVAR");
    }

    decltype(&::PLSETSTRINGVAR) setString = nullptr;
    decltype(&::PLSETINTVAR) setInt = nullptr;
    decltype(&::PLSETLONGVAR) setLong = nullptr;
    decltype(&::PLGETSTRINGVAR) getString = nullptr;
    decltype(&::PLGETINTVAR) getInt = nullptr;
    decltype(&::PLGETLONGVAR) getLong = nullptr;

};

}  // namespace

TEST_F(VarStoreExportsTest, SettingAVariableAgainReplacesIt)
{
    setString("Operation", "NextPage");
    setString("Operation", "PriorPage");
    EXPECT_STREQ(getString("Operation"), "PriorPage");
    // Case counts in names: "Operation" and "operation" are two entries, and "OPERATION" is a
    // third name that was never set.
    setString("operation", "other");
    EXPECT_STREQ(getString("Operation"), "PriorPage");
    EXPECT_STREQ(getString("operation"), "other");
    EXPECT_STREQ(getString("OPERATION"), "");
}

TEST_F(VarStoreExportsTest, IntegerSettersAndGetters)
{
    setInt("RecordNo", -32768);
    EXPECT_STREQ(getString("RecordNo"), "-32768");
    EXPECT_EQ(getInt("RecordNo"), -32768);
    EXPECT_EQ(getLong("RecordNo"), -32768);

    setLong("NumRecords", 70000);
    EXPECT_STREQ(getString("NumRecords"), "70000");
    // getInt keeps the low 16 bits, 70000 - 65536 = 4464, while the text and getLong still give
    // the full value.
    EXPECT_EQ(getInt("NumRecords"), 4464);
    EXPECT_EQ(getLong("NumRecords"), 70000);

    setInt("TopRecord", 0);
    EXPECT_STREQ(getString("TopRecord"), "0");

    // Reading a number skips leading blanks and stops at the first character that cannot continue
    // it. A text with no number at its start gives 0.
    setString("LookupVal", "  -15abc");
    EXPECT_EQ(getInt("LookupVal"), -15);
    EXPECT_EQ(getLong("LookupVal"), -15);

    setString("Title", "Customers");
    EXPECT_EQ(getInt("Title"), 0);
    EXPECT_EQ(getLong("Missing"), 0);
    EXPECT_EQ(getInt("Missing"), 0);
}

TEST_F(VarStoreExportsTest, PointersToOtherVariablesStayValid)
{
    setString("Line", "row 1");
    setString("Title", "the title");
    const char* title = getString("Title");
    // Adding 20000 entries makes the store grow while title is held; storage that moved its texts
    // on growth would break the pointer.
    for (int i = 0; i < 20000; ++i) {
        std::string name = "Field" + std::to_string(i);
        setLong(name.c_str(), i);
    }
    setString("Line", "row 2");
    EXPECT_STREQ(title, "the title");
    // Compares addresses, not texts: the entry itself must not have moved.
    EXPECT_EQ(title, getString("Title"));
    EXPECT_STREQ(getString("Line"), "row 2");
    EXPECT_EQ(getLong("Field19999"), 19999);
}

TEST_F(VarStoreExportsTest, MissingVariableGivesAConstantEmptyText)
{
    const char* missing = getString("Nothing");
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing, "");
    setString("Something", "x");
    EXPECT_STREQ(getString("Nothing"), "");
}

TEST_F(VarStoreExportsTest, NullTextsCountAsEmpty)
{
    setString(nullptr, "empty name");
    EXPECT_STREQ(getString(""), "empty name");
    // A null name and "" reach the same entry.
    EXPECT_STREQ(getString(nullptr), "empty name");
    setString("v", nullptr);
    EXPECT_STREQ(getString("v"), "");
    EXPECT_EQ(getInt(nullptr), 0);
}

TEST_F(VarStoreExportsTest, AFreshLoadStartsWithAnEmptyStore)
{
    setString("Operation", "ViewCurrent");
    unload();
    load();
    // getString is used straight after load(), so load() must have left it pointing into the new
    // library.
    EXPECT_STREQ(getString("Operation"), "");
}
