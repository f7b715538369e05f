// The common dialog wrappers over the platform's dialogs, answered by user scripts: file names,
// colours with and without custom colours, fonts, and the caller's variables on Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "file_browser_fixture.h"

namespace {

// Each test hands answered() a script and a callback that calls one export, then compares the
// returned text and, for colours and fonts, the variables whose addresses were passed.
class CommonDialogsTest : public FileBrowserTest {
protected:
    void bindExports() override
    {
        // The override replaces the base version, so the base has to be called for its own exports
        // to be bound as well.
        FileBrowserTest::bindExports();
        bind(openFile, "COMMDLG_GETOPENFILENAME");
        bind(chooseColor, "COMMDLG_CHOOSECOLOR");
        bind(chooseFont, "COMMDLG_CHOOSEFONT");
    }
    void SetUp() override
    {
        FileBrowserTest::SetUp();
        makeDirectory("DATA/SUB");
        // The names make each filter give a different list: "*.db" finds A.DB and B.DB whatever
        // the case, "*.txt" finds notes.txt, and an empty filter shows all three.
        writeFile("DATA/A.DB");
        writeFile("DATA/B.DB");
        writeFile("DATA/notes.txt");
    }

    decltype(&::COMMDLG_GETOPENFILENAME) openFile = nullptr;
    decltype(&::COMMDLG_CHOOSECOLOR) chooseColor = nullptr;
    decltype(&::COMMDLG_CHOOSEFONT) chooseFont = nullptr;
};

TEST_F(CommonDialogsTest, FileNameFromInitialPath)
{
    // The filter is pairs of lines, a label and then its pattern, and the first pair is in force
    // at the start. The path is split at its last backslash: the directory is shown in lower case
    // in 1088 and "A.DB" goes to 1152. The result is copied into a std::string at once, so the
    // check does not depend on how long the library keeps its text.
    EXPECT_EQ(answered("expect template \"OpenFileName\"\nexpect dialog \"Open a table\"\nexpect text 1088 "
                       "\"t:\\\\data\"\nexpect text 1152 \"A.DB\"\nexpect items 1120 \"A.DB\" \"B.DB\"\nkey Enter\n",
                       [&] { return std::string(openFile(0, "Open a table", "Tables\n*.db\nText\n*.txt", "T:\\DATA\\A.DB")); }),
              "T:\\DATA\\A.DB");
    // One pair without a trailing line feed; a path without "\" is all file name.
    EXPECT_EQ(answered("expect items 1136 \"Text\"\nexpect items 1120 \"notes.txt\"\nexpect text 1152 \"notes.txt\"\n"
                       "key Enter\n",
                       [&] { return std::string(openFile(0, "T", "Text\n*.txt", "notes.txt")); }),
              "T:\\DATA\\notes.txt");
    // An empty filter gives no file types, and every file is listed.
    EXPECT_EQ(answered("expect items 1136\nexpect items 1120 \"A.DB\" \"B.DB\" \"notes.txt\"\ntype \"T:\\\\DATA\\\\b.db\"\nkey Enter\n",
                       [&] { return std::string(openFile(0, "T", "", "")); }),
              "T:\\DATA\\B.DB");
}

TEST_F(CommonDialogsTest, FileMustExistAndCancel)
{
    // The start path ends in a backslash, so it gives a directory and no file name. A name that
    // does not exist brings up a message box with the dialog's caption. Enter closes just the box,
    // and Escape then cancels the dialog behind it.
    EXPECT_EQ(answered("type \"missing.db\"\nkey Enter\nexpect dialog \"Open\"\nexpect template \"MessageBox\"\n"
                       "key Enter\nexpect template \"OpenFileName\"\nkey Escape\n",
                       [&] { return std::string(openFile(0, "Open", "All\n*.*", "T:\\DATA\\")); }),
              "");
    // A missing directory is answered in the same way as a missing file.
    EXPECT_EQ(answered("type \"T:\\\\NOWHERE\\\\x.db\"\nkey Enter\nexpect template \"MessageBox\"\nkey Enter\nkey Escape\n",
                       [&] { return std::string(openFile(0, "Open", "All\n*.*", "T:\\DATA\\")); }),
              "");
    // Directories and patterns typed in the name field are gone into, not returned.
    EXPECT_EQ(answered("type \"SUB\"\nkey Enter\nexpect text 1088 \"t:\\\\data\\\\sub\"\ntype \"..\\\\*.txt\"\n"
                       "key Enter\nexpect text 1088 \"t:\\\\data\"\nexpect items 1120 \"notes.txt\"\n"
                       "dblclick 1120 \"notes.txt\"\n",
                       [&] { return std::string(openFile(0, "Open", "All\n*.*", "T:\\DATA\\")); }),
              "T:\\DATA\\notes.txt");
}

TEST_F(CommonDialogsTest, ColourWithoutCustomColoursIsABlank)
{
    // The low byte of a colour is red and the third byte is blue, so the Blue chosen below comes
    // back as 0xFF0000.
    int32_t colour = 0xFF;  // red
    // The chosen colour travels through the variable alone. With no custom colours to return, OK
    // gives a single blank, because the empty text already means Cancel.
    EXPECT_EQ(answered("expect template \"ChooseColor\"\nexpect selected 720 \"Red\"\nexpect hidden 706\n"
                       "expect disabled 719\n"
                       "select 720 \"Blue\"\nkey Enter\n",
                       [&] { return std::string(chooseColor(0, "", &colour, "")); }),
              " ");
    EXPECT_EQ(colour, 0xFF0000);
    colour = 7;
    EXPECT_EQ(answered("key Escape\n", [&] { return std::string(chooseColor(0, "", &colour, nullptr)); }), "");
    EXPECT_EQ(colour, 7);
}

TEST_F(CommonDialogsTest, SixteenCustomColours)
{
    std::string custom;
    // Colour i is simply the number i, so a value that ends up in the wrong slot shows. No line
    // feed follows the sixteenth.
    for (int i = 1; i <= 16; ++i) custom += std::to_string(i) + (i < 16 ? "\n" : "");
    int32_t colour = 0;
    // The custom part starts closed; defining one puts 10 20 30 into slot 3.
    const std::string result = answered(
        "expect hidden 706\nclick 719\nexpect visible 706\nselect 721 #2\n"
        "key Tab\ntype \"10\"\nkey Tab\ntype \"20\"\nkey Tab\ntype \"30\"\nclick 712\nclick 1\n",
        [&] { return std::string(chooseColor(0, "", &colour, custom.c_str())); });
    // Item #2 counts from zero and is therefore the third slot. Its value is 10 + 20 * 256 + 30 *
    // 65536 = 1971210, and the other fifteen lines must come back unchanged.
    std::string expected;
    for (int i = 1; i <= 16; ++i)
        expected += (i == 3 ? std::to_string(10 | 20 << 8 | 30 << 16) : std::to_string(i)) + (i < 16 ? "\n" : "");
    EXPECT_EQ(result, expected);
    EXPECT_EQ(colour, 10 | 20 << 8 | 30 << 16);
}

TEST_F(CommonDialogsTest, ShortOrLongCustomColourTexts)
{
    int32_t colour = 0;
    // Colours a short text does not give stay white; lines beyond 16 are cut.
    std::string result = answered("key Enter\n", [&] { return std::string(chooseColor(0, "", &colour, "5\n6")); });
    // 16777215 is 0xFFFFFF, white. Two colours are given, so slots 3 to 16 are filled with it.
    std::string expected = "5\n6";
    for (int i = 3; i <= 16; ++i) expected += "\n16777215";
    EXPECT_EQ(result, expected);
    std::string many;
    for (int i = 0; i < 40; ++i) many += "1\n";
    result = answered("key Enter\n", [&] { return std::string(chooseColor(0, "", &colour, many.c_str())); });
    // Sixteen lines joined without a trailing line feed contain fifteen of them.
    EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 15);
}

TEST_F(CommonDialogsTest, FontSizesWeightsAndEffects)
{
    // Bold and strike-out start switched on, so the dialog has to show them: "Bold" is selected
    // and 1040 is checked before the script changes anything.
    int16_t bold = 1, italic = 0, underline = 0, strikeOut = 1, points = 12;
    int32_t colour = 0xFF;
    EXPECT_EQ(answered("expect template \"ChooseFont\"\nexpect selected 1136 \"System\"\nexpect selected 1137 "
                       "\"Bold\"\nexpect selected 1138 \"12\"\nexpect checked 1040\nexpect selected 1139 \"Red\"\n"
                       "select 1137 \"Demibold\"\nselect 1138 \"18\"\ncheck 1041 on\nselect 1139 \"Navy\"\n"
                       "key Enter\n",
                       [&] {
                           return std::string(chooseFont(0, "", "System", &bold, &italic, &underline, &strikeOut,
                                                         &points, &colour));
                       }),
              "System");
    EXPECT_EQ(bold, 0);  // weight 600 is not bold
    EXPECT_EQ(points, 18);
    EXPECT_EQ(underline, 1);
    // The script never touches 1040, so strike-out comes back as it went in, while checking 1041
    // switched underline on.
    EXPECT_EQ(strikeOut, 1);
    EXPECT_EQ(colour, 0x800000);

    points = 10;  // height 13, shown as 10 points
    // The face name has 42 characters, more than the 31 that a LOGFONT holds beside its
    // terminator. The face picked from the list replaces it in the result.
    EXPECT_EQ(answered("expect selected 1138 \"10\"\nselect 1136 \"Courier\"\nselect 1137 \"Bold Italic\"\nkey Enter\n",
                       [&] {
                           return std::string(chooseFont(0, "", "NoSuchFaceWithAVeryLongNameBeyondThirtyOne", &bold,
                                                         &italic, &underline, &strikeOut, &points, &colour));
                       }),
              "Courier");
    EXPECT_EQ(bold, 1);
    EXPECT_EQ(italic, 1);
}

TEST_F(CommonDialogsTest, FontMustExistAndCancelKeepsTheVariables)
{
    int16_t bold = 0, italic = 0, underline = 0, strikeOut = 0, points = 12;
    // These values differ from the zeros that null variables stand for, so a write on Cancel would
    // be noticed.
    int32_t colour = 5;
    // No face is called "Nowhere", so the list has no selection and Enter brings up a message box.
    // The dialog stays open behind it until Escape cancels it.
    EXPECT_EQ(answered("expect selected 1136\nkey Enter\nexpect dialog \"Font\"\nexpect template \"MessageBox\"\n"
                       "key Enter\nkey Escape\n",
                       [&] {
                           return std::string(chooseFont(0, "", "Nowhere", &bold, &italic, &underline, &strikeOut,
                                                         &points, &colour));
                       }),
              "");
    EXPECT_EQ(points, 12);
    EXPECT_EQ(colour, 5);
    // Null variables are read as 0 and not written.
    EXPECT_EQ(answered("select 1136 \"Terminal\"\nkey Enter\n",
                       [&] {
                           // A face still has to be selected, here by the script, since the call
                           // gives none. The returned name is then the only outcome.
                           return std::string(chooseFont(0, "", "", nullptr, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr));
                       }),
              "Terminal");
}

}  // namespace
