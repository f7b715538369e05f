// Writing WIN.INI: other lines kept byte for byte, values replaced in place, new keys and sections
// placed, keys and sections deleted, bad input refused, and the file replaced whole.
#include "tests/platform/profile_test_fixture.h"

namespace {

const std::string kFile =
    "; WIN.INI of a test\r\n"
    "[windows]\r\n"
    "load=\r\n"
    "\r\n"
    "[Intl]\r\n"
    "sThousand = ,   \r\n"
    "  iCountry=49\r\n"
    "\r\n"
    "; the desktop follows\r\n"
    "[Desktop]\r\n"
    "Wallpaper=(None)\r\n"
    "Wallpaper=duplicate\r\n"
    "TileWallpaper=0";

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST_F(ProfileTest, ValueReplacedInPlaceEverythingElseKept)
{
    writeWinIni(kFile);
    ASSERT_TRUE(WriteProfileString("intl", "STHOUSAND", "."));
    EXPECT_EQ(winIni(), replaced(kFile, "sThousand = ,   \r\n", "sThousand = .\r\n"));
    ASSERT_TRUE(WriteProfileString("Intl", "iCountry", "1"));
    EXPECT_EQ(get("INTL", "icountry"), "1");
    EXPECT_EQ(winIni(), replaced(replaced(kFile, "sThousand = ,   \r\n", "sThousand = .\r\n"), "  iCountry=49",
                                 "  iCountry=1"));
}

TEST_F(ProfileTest, NewKeyAfterTheLastKeyOfItsSection)
{
    writeWinIni(kFile);
    ASSERT_TRUE(WriteProfileString("INTL", "sDecimal", ","));
    EXPECT_EQ(winIni(), replaced(kFile, "  iCountry=49\r\n", "  iCountry=49\r\nsDecimal=,\r\n"));
    // At the end of the file, whose last line has no line end yet.
    writeWinIni(kFile);
    ASSERT_TRUE(WriteProfileString("desktop", "Pattern", "(None)"));
    EXPECT_EQ(winIni(), kFile + "\r\nPattern=(None)\r\n");
}

TEST_F(ProfileTest, NewSectionAtTheEndWithTheFilesLineEnds)
{
    const struct {
        std::string before, after;
    } cases[] = {
        {kFile, kFile + "\r\n\r\n[Colors]\r\nWindow=255 255 255\r\n"},
        {"[a]\nk=1\n", "[a]\nk=1\n\n[Colors]\nWindow=255 255 255\n"},
        {"[a]\nk=1\n\n", "[a]\nk=1\n\n[Colors]\nWindow=255 255 255\n"},
        {"", "[Colors]\nWindow=255 255 255\n"},
    };
    for (const auto& c : cases) {
        writeWinIni(c.before);
        ASSERT_TRUE(WriteProfileString("Colors", "Window", "255 255 255"));
        EXPECT_EQ(winIni(), c.after) << c.before;
    }
    std::filesystem::remove(winIni_);
    ASSERT_TRUE(WriteProfileString("Colors", "Window", "0"));
    EXPECT_EQ(winIni(), "[Colors]\nWindow=0\n");
}

TEST_F(ProfileTest, DeleteKeyAndSection)
{
    writeWinIni(kFile);
    ASSERT_TRUE(WriteProfileString("Desktop", "wallpaper", nullptr));
    EXPECT_EQ(winIni(), replaced(kFile, "Wallpaper=(None)\r\nWallpaper=duplicate\r\n", ""));
    EXPECT_EQ(get("Desktop", "Wallpaper", "gone"), "gone");

    writeWinIni(kFile + "\r\n[intl]\r\nmore=1\r\n");
    ASSERT_TRUE(WriteProfileString("INTL", nullptr, nullptr));
    EXPECT_EQ(winIni(), replaced(kFile, "[Intl]\r\nsThousand = ,   \r\n  iCountry=49\r\n\r\n", "") + "\r\n");
    EXPECT_EQ(get("Intl", "iCountry", "gone"), "gone");
}

// Ctrl-Z ends the file: writes keep it last and every byte around what they change.
TEST_F(ProfileTest, EndMarkStaysLastAndOutsideEverySection)
{
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const std::string tail = "; trailing comment\r\n\r\n\x1a";
    const Case cases[] = {
        {"deleting the last section", "[a]\r\nk=1\r\n\r\n[Intl]\r\ns=1\r\n" + tail, "Intl", nullptr, nullptr,
         "[a]\r\nk=1\r\n\r\n" + tail},
        {"deleting the last section's key", "[Intl]\r\ns=1\r\nt=2\r\n" + tail, "Intl", "t", nullptr,
         "[Intl]\r\ns=1\r\n" + tail},
        {"a new key of the last section", "[Intl]\r\ns=1\r\n\x1a", "Intl", "t", "2", "[Intl]\r\ns=1\r\nt=2\r\n\x1a"},
        {"a new section", "[a]\r\nk=1\r\n\x1a", "b", "x", "y", "[a]\r\nk=1\r\n\r\n[b]\r\nx=y\r\n\x1a"},
        {"a new section in a file of only the mark", "\x1a", "b", "x", "y", "[b]\nx=y\n\x1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWinIni(c.before);
        ASSERT_TRUE(WriteProfileString(c.section, c.key, c.value));
        EXPECT_EQ(winIni(), c.after);
    }
    // Nothing after the mark is read as a key of the section before it.
    writeWinIni("[Intl]\r\ns=1\r\n\x1a\r\nt=2\r\n");
    EXPECT_EQ(get("Intl", "t", "none"), "none");
}

TEST_F(ProfileTest, DeletingWhatIsNotThereTouchesNothing)
{
    writeWinIni(kFile);
    struct stat before{};
    ASSERT_EQ(stat(winIni_.c_str(), &before), 0);
    EXPECT_TRUE(WriteProfileString("Desktop", "NoSuchKey", nullptr));
    EXPECT_TRUE(WriteProfileString("NoSuchSection", "key", nullptr));
    EXPECT_TRUE(WriteProfileString("NoSuchSection", nullptr, nullptr));
    EXPECT_TRUE(WriteProfileString("Intl", "iCountry", "49")) << "the same value";
    struct stat after{};
    ASSERT_EQ(stat(winIni_.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was not replaced";
    EXPECT_EQ(winIni(), kFile);
    std::filesystem::remove(winIni_);
    EXPECT_TRUE(WriteProfileString("Desktop", "Wallpaper", nullptr));
    EXPECT_FALSE(std::filesystem::exists(winIni_));
}

TEST_F(ProfileTest, BadInputIsRefusedAndWritesNothing)
{
    writeWinIni(kFile);
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {nullptr, "k", "v"},         {"", "k", "v"},           {"  ", "k", "v"},
        {"a]b", "k", "v"},           {"a\nb", "k", "v"},        {"Intl", "", "v"},
        {"Intl", " ", "v"},          {"Intl", "a=b", "v"},      {"Intl", ";k", "v"},
        {"Intl", "[k", "v"},         {"Intl", "k\r", "v"},      {"Intl", "k", "v\r\n[boot]\r\nshell=x"},
        {"Intl", "k", "line\nbreak"}, {nullptr, nullptr, "v"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value))
            << (c.section ? c.section : "(null)") << "/" << (c.key ? c.key : "(null)");
    }
    EXPECT_TRUE(WriteProfileString(nullptr, nullptr, nullptr));
    EXPECT_EQ(winIni(), kFile);
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsNotOverwritten)
{
    std::filesystem::create_directory(winIni_);
    EXPECT_FALSE(WriteProfileString("a", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(winIni_));
    EXPECT_EQ(get("a", "k", "d"), "d");
}

TEST_F(ProfileTest, TheFileIsReplacedWholeKeepingItsModeAndLink)
{
    const std::string real = dir_ + "/real.ini";
    writeFile(real, "[a]\nk=1\n");
    chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, winIni_);
    ASSERT_TRUE(WriteProfileString("a", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(winIni_));
    EXPECT_EQ(readFile(real), "[a]\nk=2\n");
    struct stat st{};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(filesInFolder(), 2) << "no temporary file left behind";
}

TEST_F(ProfileTest, DefaultFileInTheHomeFolder)
{
    unsetenv("PELLAM_WININI");
    const std::string home = dir_ + "/home";
    std::filesystem::create_directory(home);
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(pellam::platform::winIniPath(), home + "/.pellam/win.ini");
    EXPECT_EQ(get("a", "k", "d"), "d");
    ASSERT_TRUE(WriteProfileString("a", "k", "v w"));
    EXPECT_EQ(readFile(home + "/.pellam/win.ini"), "[a]\nk=v w\n");
    EXPECT_EQ(get("A", "K", "d"), "v w");
}

}  // namespace
