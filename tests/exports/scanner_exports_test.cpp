// Tests of SCANFORMETHODS and GETTYPEMETHOD through a freshly loaded libpellam.so.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fresh_library.h"

namespace {

class ScannerExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(scan, "SCANFORMETHODS");
        bind(getType, "GETTYPEMETHOD");
    }

    void SetUp() override
    {
        FreshLibraryTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "pellam-scanx-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        FreshLibraryTest::TearDown();
        std::filesystem::remove_all(dir_);
    }

    std::string writeSource(const std::string& content)
    {
        std::string path = (dir_ / "pl$uses.txt").string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    decltype(&::SCANFORMETHODS) scan = nullptr;
    decltype(&::GETTYPEMETHOD) getType = nullptr;

private:
    std::filesystem::path dir_;
};

const std::string ViewLines = "tkDlg_ViewLines(myTitle string, data String, wrap Logical)";
const std::string ReadLines = "tkDlg_ReadLines(myTitle string, var selection String, wrap Logical) Logical";
const std::string WorkedList = "tkDlg_ViewLines\n" + ViewLines + "\ntkDlg_ReadLines\n" + ReadLines + "\n";
const std::string WorkedSource =
    ";|BeginMethod|#Form1|Uses|\r\nUses ObjectPAL\r\n\t" + ViewLines +
    "\r\nendUses\r\n;|EndMethod|\r\n;|BeginMethod|#Form1|pushButton|\r\n"
    "method pushButton(var eventInfo Event)\r\n\ttkDlg_ReadLines(\"Pick\", choice, True)\r\n"
    "endMethod\r\n;|EndMethod|\r\n";

TEST_F(ScannerExportsTest, TypeTextIsEmptyBeforeTheFirstScan) { EXPECT_STREQ(getType(), ""); }

TEST_F(ScannerExportsTest, WorkedExample)
{
    const std::string path = writeSource(WorkedSource);
    EXPECT_EQ(std::string(scan(path.c_str(), WorkedList.c_str(), "#Form1", 0)),
              "Uses ObjectPAL\r\n\t" + ReadLines + "\r\n\r\nendUses\r\n");
    EXPECT_STREQ(getType(), "");
    EXPECT_EQ(std::string(scan(path.c_str(), WorkedList.c_str(), "#Form1", -1)),
              "Uses ObjectPAL\r\n\t" + ReadLines + "\r\n\t" + ViewLines + "\r\n\r\nendUses\r\n");
    EXPECT_STREQ(getType(), "Type\r\nendType");
}

TEST_F(ScannerExportsTest, BothTextsStayValidUntilTheNextScan)
{
    const std::string path = writeSource(";|BeginMethod|#Form1|open|\n\ttkNum(n)\n;|EndMethod|\n");
    const char* uses = scan(path.c_str(), "tkNum\ntkNum(var n tkArrayLongint)\n", "", 0);
    const char* type = getType();
    EXPECT_EQ(getType(), type);
    EXPECT_STREQ(uses, "Uses ObjectPAL\r\n\ttkNum(var n tkArrayLongint)\r\n\r\nendUses");
    EXPECT_STREQ(type, "Type\r\n\ttkArrayLongint = Array[] Longint\r\nendType");
}

TEST_F(ScannerExportsTest, NullAndMissingInputsGiveAnEmptyBlock)
{
    EXPECT_STREQ(scan(nullptr, nullptr, nullptr, 0), "Uses ObjectPAL\r\n\r\nendUses");
    EXPECT_STREQ(getType(), "");
    EXPECT_STREQ(scan("/nonexistent/pellam/pl$uses.txt", "tkA\ntkA(a)\n", "", 1),
                 "Uses ObjectPAL\r\n\ttkA(a)\r\n\r\nendUses");
    EXPECT_STREQ(getType(), "Type\r\nendType");
}

TEST_F(ScannerExportsTest, InputsMayBeTheTextsOfTheLastScan)
{
    const std::string path = writeSource(WorkedSource);
    const char* previous = scan(path.c_str(), WorkedList.c_str(), "", 1);
    // The previous Uses text, passed back as method list and object name, is read whole before the
    // scan empties it: its lines pair up as names and declarations, and no object has that name.
    const char* uses = scan(path.c_str(), previous, previous, 1);
    EXPECT_EQ(std::string(uses), "Uses ObjectPAL\r\n\t\r\r\n\t\r\n\t\t" + ReadLines + "\r\r\n\r\nendUses");
    EXPECT_STREQ(getType(), "Type\r\nendType");
}

}  // namespace
