// Reading WIN.INI: sections and keys without regard to case, blanks, quotes and CRLF, defaults,
// cutting to the buffer, key and section lists, GetProfileInt, and changes on disk.
#include <cstring>

#include "tests/platform/profile_test_fixture.h"

namespace {

const char* const kWinIni =
    "; settings\r\n"
    "[Intl]\r\n"
    "sThousand = ,\r\n"
    "  iCountry=49\r\n"
    "sDecimal=.\r\n"
    "\r\n"
    "[Desktop]\n"
    "Wallpaper=\"(None)\"\n"
    "Quoted='x'\n"
    "Empty=\n"
    "Spaced  =   a b  \n"
    ";Hidden=1\n"
    "no equals sign\n"
    "Long=abcdef\n"
    "[ Numbers ]\n"
    "plain=49\n"
    "trail=102abc\n"
    "signed=  +7\n"
    "negative=-5\n"
    "letters=abc\n"
    "empty=\n"
    "huge=99999\n"
    "[intl]\n"
    "sThousand=a second section of the name is not read\n";

TEST_F(ProfileTest, Values)
{
    writeWinIni(kWinIni);
    const struct {
        const char *section, *key, *defaultValue, *expected;
    } cases[] = {
        {"intl", "STHOUSAND", "d", ","},
        {"INTL", "icountry", "d", "49"},
        {"Intl", "sDecimal", "d", "."},
        {"desktop", "wallpaper", "d", "(None)"},
        {"Desktop", "Quoted", "d", "x"},
        {"Desktop", "Empty", "d", ""},
        {"Desktop", "Spaced", "d", "a b"},
        {"Desktop", " Spaced ", "d", "a b"},
        {"Desktop", ";Hidden", "d", "d"},
        {"Desktop", "Missing", "fallback  ", "fallback"},
        {"Desktop", "Missing", nullptr, ""},
        {"NoSuchSection", "sThousand", "d", "d"},
        {"numbers", "PLAIN", "d", "49"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(c.section, c.key, c.defaultValue), c.expected) << c.section << "/" << c.key;
}

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(get("Intl", "sThousand", "def"), "def");
    EXPECT_EQ(GetProfileInt("Intl", "iCountry", 7), 7u);
    char buffer[8] = {'x', 'x', 'x'};
    EXPECT_EQ(GetProfileString("Intl", nullptr, "def", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::memcmp(buffer, "\0\0", 2), 0);
    unsetenv("PELLAM_WININI");
    unsetenv("HOME");
    setenv("HOME", (dir_ + "/nohome").c_str(), 1);
    EXPECT_EQ(get("Intl", "sThousand", "def"), "def");
}

TEST_F(ProfileTest, CutToTheBuffer)
{
    writeWinIni(kWinIni);
    char buffer[8];
    const struct {
        int size;
        int result;
        const char* text;
    } cases[] = {{8, 6, "abcdef"}, {7, 6, "abcdef"}, {6, 5, "abcde"}, {4, 3, "abc"}, {1, 0, ""}};
    for (const auto& c : cases) {
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetProfileString("Desktop", "Long", "", buffer, c.size), c.result) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetProfileString("Desktop", "Long", "", buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(GetProfileString("Desktop", "Long", "", nullptr, 10), 0);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetProfileString("Desktop", "Missing", "defaultvalue", buffer, 5), 4);
    EXPECT_STREQ(buffer, "defa");
}

TEST_F(ProfileTest, KeyAndSectionLists)
{
    writeWinIni(kWinIni);
    char buffer[64];
    const std::string keys("Wallpaper\0Quoted\0Empty\0Spaced\0Long\0", 35);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetProfileString("desktop", nullptr, "d", buffer, sizeof buffer), 35);
    EXPECT_EQ(std::string(buffer, 36), keys + '\0');

    // Cut: the last name shortened and two zeros at the end.
    const struct {
        int size;
        std::string expected;
    } cut[] = {
        {14, std::string("Wallpaper\0Qu\0\0", 14)},
        {12, std::string("Wallpaper\0\0\0", 12)},
        {11, std::string("Wallpaper\0\0", 11)},
        {4, std::string("Wa\0\0", 4)},
        {2, std::string("\0\0", 2)},
    };
    for (const auto& c : cut) {
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetProfileString("Desktop", nullptr, "", buffer, c.size), c.size - 2) << c.size;
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(c.size)), c.expected) << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "nothing written past the buffer, size " << c.size;
    }

    std::memset(buffer, 'x', sizeof buffer);
    const std::string sections("Intl\0Desktop\0Numbers\0intl\0", 26);
    EXPECT_EQ(GetProfileString(nullptr, nullptr, "", buffer, sizeof buffer), 26);
    EXPECT_EQ(std::string(buffer, 27), sections + '\0');

    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetProfileString("NoSuchSection", nullptr, "d", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));
}

TEST_F(ProfileTest, Integers)
{
    writeWinIni(kWinIni);
    const struct {
        const char* key;
        int defaultValue;
        UINT expected;
    } cases[] = {
        {"plain", 5, 49}, {"trail", 5, 102},   {"signed", 5, 7},  {"negative", 5, 0},     {"letters", 5, 0},
        {"empty", 5, 0},  {"huge", 5, 65535}, {"missing", 12, 12}, {"missing", -1, 0xFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(GetProfileInt("NUMBERS", c.key, c.defaultValue), c.expected) << c.key;
    EXPECT_EQ(GetProfileInt("intl", "iCountry", 0), 49u);
    EXPECT_EQ(GetProfileInt(nullptr, "plain", 3), 3u);
}

TEST_F(ProfileTest, ChangesOnDiskAreSeen)
{
    writeWinIni("[a]\nk=1\n");
    EXPECT_EQ(get("a", "k"), "1");
    writeWinIni("[a]\nk=2\n");  // same size, most likely the same modification time
    EXPECT_EQ(get("a", "k"), "2");
    EXPECT_EQ(GetProfileInt("a", "k", 0), 2u);
}

}  // namespace
