// The GetPrivateProfile family: files named by system paths through the drive mapping, bare
// names beside WIN.INI, and names that reach no file.
#include "platform/kernel/profile.h"

#include <cstdlib>

#include "tests/platform/mapped_drive_fixture.h"

namespace {

class PrivateProfileTest : public MappedDriveTest {
protected:
    void SetUp() override
    {
        MappedDriveTest::SetUp();
        if (const char* saved = std::getenv("PELLAM_WININI")) savedWinIni_ = saved;
        setenv("PELLAM_WININI", host("win.ini").c_str(), 1);
    }
    void TearDown() override
    {
        if (savedWinIni_) setenv("PELLAM_WININI", savedWinIni_->c_str(), 1);
        else unsetenv("PELLAM_WININI");
        MappedDriveTest::TearDown();
    }

    static std::string get(const char* file, const char* section, const char* key, const char* def = "d")
    {
        char buffer[128];
        const int n = GetPrivateProfileString(section, key, def, buffer, sizeof buffer, file);
        return std::string(buffer, static_cast<size_t>(n));
    }

    std::optional<std::string> savedWinIni_;
};

TEST_F(PrivateProfileTest, SystemPathsThroughTheDriveMapping)
{
    makeDirectory("Data");
    ASSERT_TRUE(WritePrivateProfileString("Options", "Sort", "1", "T:\\DATA\\APP.INI"));
    std::ifstream in(host("Data/APP.INI"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[Options]\nSort=1\n");
    EXPECT_EQ(get("t:\\data\\app.ini", "options", "SORT"), "1");
    EXPECT_EQ(GetPrivateProfileInt("Options", "Sort", 9, "T:/Data/App.Ini"), 1u);
    ASSERT_TRUE(WritePrivateProfileString("Options", "Sort", nullptr, "t:\\data\\app.ini"));
    EXPECT_EQ(get("T:\\DATA\\APP.INI", "Options", "Sort"), "d");
    EXPECT_FALSE(std::filesystem::exists(host("win.ini"))) << "WIN.INI is another file";
}

TEST_F(PrivateProfileTest, BareNamesAreBesideWinIni)
{
    writeFile("Custom.Ini", "[s]\nk=beside\n");
    EXPECT_EQ(get("CUSTOM.INI", "s", "k"), "beside");
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "new", "custom.ini"));
    EXPECT_EQ(get("Custom.Ini", "S", "K"), "new");
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", "OTHER.INI"));
    EXPECT_TRUE(std::filesystem::exists(host("OTHER.INI")));
}

TEST_F(PrivateProfileTest, NamesThatReachNoFile)
{
    for (const char* file : {"Q:\\APP.INI", "T:\\*.INI", "work:app.ini", "", ".."}) {
        EXPECT_EQ(get(file, "s", "k", "fallback"), "fallback") << file;
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 4, file), 4u) << file;
        EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", file)) << file;
    }
    EXPECT_EQ(get(nullptr, "s", "k", "fallback"), "fallback");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", nullptr));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "T:\\NOSUCHDIR\\APP.INI"));
}

}  // namespace
