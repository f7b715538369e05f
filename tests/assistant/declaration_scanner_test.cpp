// Tests of DeclarationScanner: the worked example, references, the Uses block rewrite, the Type
// block, object names, method lists and sources that are missing or end inside a block.
#include <gtest/gtest.h>

#include <string>

#include "tests/assistant/scan_source_fixture.h"

namespace {

const std::string ViewLines = "tkDlg_ViewLines(myTitle string, data String, wrap Logical)";
const std::string ReadLines = "tkDlg_ReadLines(myTitle string, var selection String, wrap Logical) Logical";
const std::string WorkedList = "tkDlg_ViewLines\n" + ViewLines + "\ntkDlg_ReadLines\n" + ReadLines + "\n";

// A document in which #Form1 declares tkDlg_ViewLines but calls only tkDlg_ReadLines.
std::string workedSource(const char* lineEnd)
{
    std::string lines[] = {
        ";|BeginMethod|#Form1|Uses|",
        "Uses ObjectPAL",
        "\t" + ViewLines,
        "endUses",
        ";|EndMethod|",
        ";|BeginMethod|#Form1|pushButton|",
        "method pushButton(var eventInfo Event)",
        "var",
        "\tchoice String",
        "endVar",
        "\ttkDlg_ReadLines(\"Pick a line\", choice, True)",
        "endMethod",
        ";|EndMethod|",
    };
    std::string source;
    for (const std::string& line : lines) source += line + lineEnd;
    return source;
}

// One method of #Form1 holding the given lines.
std::string methodSource(const std::string& body) { return ";|BeginMethod|#Form1|open|\n" + body + ";|EndMethod|\n"; }

std::string usesWith(const std::string& declarationLines)
{
    return "Uses ObjectPAL\r\n" + declarationLines + "\r\nendUses";
}

TEST_F(ScanSourceTest, WorkedExample)
{
    EXPECT_EQ(scan(workedSource("\n"), WorkedList.c_str(), "#Form1"),
              "Uses ObjectPAL\r\n\t" + ReadLines + "\r\n\r\nendUses\r\n");
    EXPECT_EQ(typeText(), "");
}

TEST_F(ScanSourceTest, WorkedExampleWhateverTheLineEndsAndObjectSpelling)
{
    const std::string expected = "Uses ObjectPAL\r\n\t" + ReadLines + "\r\n\r\nendUses\r\n";
    struct Case {
        const char* lineEnd;
        const char* object;
    } cases[] = {{"\n", ""}, {"\r\n", "#Form1"}, {"\r\n", "#FORM1"}, {"\n", "#form1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "object '" << c.object << "', CR " << (c.lineEnd[0] == '\r'));
        EXPECT_EQ(scan(workedSource(c.lineEnd), WorkedList.c_str(), c.object), expected);
        EXPECT_EQ(typeText(), "");
    }
}

TEST_F(ScanSourceTest, IncludeAllDeclaresEveryKnownMethodInKeyOrder)
{
    EXPECT_EQ(scan(workedSource("\n"), WorkedList.c_str(), "#Form1", true),
              "Uses ObjectPAL\r\n\t" + ReadLines + "\r\n\t" + ViewLines + "\r\n\r\nendUses\r\n");
    EXPECT_EQ(typeText(), "Type\r\nendType");
}

TEST_F(ScanSourceTest, ReferencesAreDeclaredInKeyOrderNotInOrderOfUse)
{
    EXPECT_EQ(scan(methodSource("\ttkDlg_ViewLines(t, d, False)\n\tx = tkDlg_ReadLines(t, s, True)\n"
                                "\ttkDlg_ViewLines(t, d, True)\n"),
                   WorkedList.c_str()),
              usesWith("\t" + ReadLines + "\r\n\t" + ViewLines + "\r\n"));
}

TEST_F(ScanSourceTest, OnlyTheFirstTkOfALineIsExamined)
{
    struct Case {
        const char* line;
        bool view;
        bool read;
    } cases[] = {
        {"x = tkDlg_ViewLines(a) + tkDlg_ReadLines(b)", true, false},
        {"mytkvar = tkDlg_ReadLines(b)", false, false},  // "tkvar" hides the call
        {"if tkDlg_ReadLinesX(b) then", false, false},   // a longer name is no known method
        {"TKDLG_READLINES(b)", false, true},             // names match whatever their case
        {"mytkDlg_ReadLines(b)", false, true},           // the name starts at the "tk"
        {"; see tkDlg_ViewLines", true, false},          // comments are not told apart
        {"s = \"tkDlg_ViewLines\"", true, false},        // nor are string literals
        {"tk", false, false},
        {";|EndMethod| tkDlg_ReadLines", false, true},            // an end marker outside a collected block
        {";|BeginMethod|#Form1|tkDlg_ReadLines|", false, false},  // begin markers are never scanned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string lines;
        if (c.read) lines += "\t" + ReadLines + "\r\n";
        if (c.view) lines += "\t" + ViewLines + "\r\n";
        EXPECT_EQ(scan(methodSource(std::string(c.line) + "\n"), WorkedList.c_str()), usesWith(lines));
    }
}

TEST_F(ScanSourceTest, DocumentDeclarationsOfKnownMethodsLoseTheirRemovableReturnType)
{
    const char* list = "tkA\ntkA(x String) Smallint\ntkB\ntkB(z String) Number\n";
    const std::string source =
        ";|BeginMethod|#Form1|Uses|\n"
        "Uses ObjectPAL\n"
        "\ttkA(x String) SMALLINT\n"
        "\tother(y Number) Number\n"
        "\ttkB(z String) Number\n"
        "endUses\n"
        ";|EndMethod|\n";
    EXPECT_EQ(scan(source, list), "Uses ObjectPAL\r\n\r\n\tother(y Number) Number\r\n Number\r\nendUses\r\n");
    EXPECT_EQ(scan(source, list, "", true),
              "Uses ObjectPAL\r\n\ttkA(x String) Smallint\r\n\ttkB(z String) Number\r\n\r\n\tother(y Number) Number\r\n"
              " Number\r\nendUses\r\n");
}

TEST_F(ScanSourceTest, UsesHeaderIsMatchedIgnoringCaseAndBlanks)
{
    const std::string decl = "\t" + ReadLines + "\r\n";
    struct Case {
        const char* block;
        std::string expected;
    } cases[] = {
        {"uses\t \tOBJECTPAL\nendUses\n", "Uses ObjectPAL\r\n" + decl + "\r\nendUses\r\n"},
        {"; header below\nUses  ObjectPAL ; note\nendUses\n",
         "; header below\r\nUses ObjectPAL\r\n" + decl + " ; note\r\nendUses\r\n"},
        {"UsesObjectPAL\nendUses\n", "UsesObjectPAL\r\nendUses\r\nUses ObjectPAL\r\n" + decl + "\r\nendUses"},
        {"\n\n\nendUses\n\n", "\r\nendUses\r\nUses ObjectPAL\r\n" + decl + "\r\nendUses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const std::string source =
            methodSource("tkDlg_ReadLines(a)\n") + ";|BeginMethod|#Form1|Uses|\n" + c.block + ";|EndMethod|\n";
        EXPECT_EQ(scan(source, WorkedList.c_str()), c.expected);
    }
}

TEST_F(ScanSourceTest, OtherObjectsBlocksAreScannedAsSourceWhenAnObjectIsNamed)
{
    const std::string source =
        ";|BeginMethod|#Page2|Uses|\n"
        "Uses ObjectPAL\n"
        "\t" +
        ViewLines +
        "\n"
        "endUses\n"
        ";|EndMethod|\n"
        ";|BeginMethod|#Page2|Type|\n"
        "Type\n"
        "\tOther = Array[] String\n"
        "endType\n"
        ";|EndMethod|\n"
        ";|BeginMethod|#form1|Uses|\n"
        "Uses ObjectPAL\n"
        "\tfoo(a String)\n"
        "endUses\n"
        ";|EndMethod|\n";
    // Only #Form1's block is collected; #Page2's declaration line counts as a call.
    EXPECT_EQ(scan(source, WorkedList.c_str(), "#FORM1"),
              "Uses ObjectPAL\r\n\t" + ViewLines + "\r\n\r\n\tfoo(a String)\r\nendUses\r\n");
    EXPECT_EQ(typeText(), "");
    // Every object's blocks are collected in file order; only the first header gets the declarations.
    EXPECT_EQ(scan(source, WorkedList.c_str(), ""),
              "Uses ObjectPAL\r\n\r\nendUses\r\nUses ObjectPAL\r\n\tfoo(a String)\r\nendUses\r\n");
    EXPECT_EQ(typeText(), "Type\r\n\tOther = Array[] String\r\nendType\r\n");
}

TEST_F(ScanSourceTest, SeveralUsesBlocksAreJoinedAndEachIsCleaned)
{
    const std::string source =
        ";|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n\tfoo(a String)\n\n\nendUses\n;|EndMethod|\n" +
        methodSource("\ttkDlg_ReadLines(t, s, w)\n") + ";|BeginMethod|#Box1|USES|\nUses ObjectPAL\n\t" + ViewLines +
        "\n\tbar(b String)\nendUses\n"
        ";|EndMethod|\n";
    EXPECT_EQ(scan(source, WorkedList.c_str()),
              "Uses ObjectPAL\r\n\t" + ReadLines +
                  "\r\n\r\n\tfoo(a String)\r\nendUses\r\nUses ObjectPAL\r\n\tbar(b String)\r\nendUses\r\n");
}

const char AliasList[] =
    "tkDlg_Pick\ntkDlg_Pick(title String, var items tkArrayString) Logical\n"
    "tkDlg_Flags\ntkDlg_Flags(var flags tkDynArrayLogical, var names tkDynArrayString) Logical\n"
    "tkNum\ntkNum(var n tkArrayLongint)\n";

std::string typeBlock(const std::string& lines) { return ";|BeginMethod|#Form1|Type|\n" + lines + ";|EndMethod|\n"; }

TEST_F(ScanSourceTest, ExistingAliasDefinitionIsKeptAsItStands)
{
    struct Case {
        const char* line;
        bool defines;
    } cases[] = {
        {"\ttkArrayString = Array[] String", true},
        {"\tTKARRAYSTRING=array[]\t STRING", true},
        {"\ttkarraystring\t=\tARRAY  []string ; strings", true},
        {"\ttkArrayString = Array [ ] String", false},  // "[]" must be written together
        {"\ttkArrayString = DynArray[] String", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        scan(typeBlock(std::string("Type\n") + c.line + "\nendType\n") + methodSource("tkDlg_Pick(t, items)\n"),
             AliasList);
        std::string expected = "Type\r\n";
        if (!c.defines) expected += "\ttkArrayString = Array[] String\r\n";
        EXPECT_EQ(typeText(), expected + c.line + "\r\nendType\r\n");
    }
}

TEST_F(ScanSourceTest, ExistingTypeBlockThatDoesNotStartWithTypeGetsNothing)
{
    for (const char* block : {"; aliases\nType\nendType\n", " Type\nendType\n", "\nType\nendType\n"}) {
        SCOPED_TRACE(block);
        scan(typeBlock(block) + methodSource("tkDlg_Pick(t, items)\n"), AliasList);
        std::string crlf;
        for (const char* p = block; *p; ++p) crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
        EXPECT_EQ(typeText(), crlf);
    }
}

TEST_F(ScanSourceTest, AllFourAliasesGoUnderTheKeywordLastOneFirst)
{
    scan(typeBlock("type\n\tMyRec = Record x SmallInt endRecord\nendType\n"), AliasList, "", true);
    EXPECT_EQ(typeText(),
              "Type\r\n\ttkDynArrayString = DynArray[] String\r\n\ttkDynArrayLogical = DynArray[] Logical\r\n"
              "\ttkArrayString = Array[] String\r\n\ttkArrayLongint = Array[] Longint\r\n"
              "\tMyRec = Record x SmallInt endRecord\r\nendType\r\n");
}

TEST_F(ScanSourceTest, OnlyAliasesNamedInTheUsesTextAreDefined)
{
    // Into an existing block.
    scan(typeBlock("Type\nendType\n") + methodSource("tkDlg_Flags(f, n)\n"), AliasList);
    EXPECT_EQ(
        typeText(),
        "Type\r\n\ttkDynArrayString = DynArray[] String\r\n\ttkDynArrayLogical = DynArray[] Logical\r\nendType\r\n");
    // A new block, in the fixed order.
    scan(methodSource("tkDlg_Flags(f, n)\ntkNum(n)\n"), AliasList);
    EXPECT_EQ(typeText(),
              "Type\r\n\ttkArrayLongint = Array[] Longint\r\n\ttkDynArrayLogical = DynArray[] Logical\r\n"
              "\ttkDynArrayString = DynArray[] String\r\nendType");
    // A name in the document's own declarations counts as well.
    scan(";|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n\tmine(var a TKARRAYSTRING)\nendUses\n;|EndMethod|\n", AliasList);
    EXPECT_EQ(typeText(), "Type\r\n\ttkArrayString = Array[] String\r\nendType");
}

TEST_F(ScanSourceTest, TypeTextStaysAsCollectedWhenNoAliasIsNamed)
{
    const std::string block = typeBlock("Type\n\tX = Array[] String\nendType\n");
    scan(block + methodSource("tkDlg_ReadLines(t, s, w)\n"), WorkedList.c_str());
    EXPECT_EQ(typeText(), "Type\r\n\tX = Array[] String\r\nendType\r\n");
    // With every method included the block is examined, but no alias is named.
    scan(block, WorkedList.c_str(), "", true);
    EXPECT_EQ(typeText(), "Type\r\n\tX = Array[] String\r\nendType\r\n");
}

TEST_F(ScanSourceTest, MethodListPairsNamesWithDeclarations)
{
    struct Case {
        const char* list;
        const char* lines;
    } cases[] = {
        {"\n\ntkA\n\n\ntkA(a)\n\n", "\ttkA(a)\r\n"},     // empty lines shift no pair
        {"tkA\ntkA(a)\ntkB\n", "\ttkA(a)\r\n\t\r\n"},    // an unpaired name before a line feed: empty declaration
        {"tkA\ntkA(a)\ntkB", "\ttkA(a)\r\n"},            // an unpaired name at the very end is dropped
        {"tkA\ntkA(1)\nTKA\ntkA(2)\n", "\ttkA(2)\r\n"},  // the last declaration of a name wins
        {"tkZ\ntkZ()\ntk_a\ntk_a()\ntk1\ntk1()", "\ttk1()\r\n\ttk_a()\r\n\ttkZ()\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(scanner_.scan(missingPath().c_str(), c.list, "", true).text(), usesWith(c.lines));
    }
}

TEST_F(ScanSourceTest, NameWithEmptyDeclarationIsNoKnownMethod)
{
    const char* list = "tkA\ntkA(a)\ntkB\n";
    EXPECT_EQ(scan(methodSource("tkB()\n"), list), usesWith(""));
    const std::string source = ";|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n\ttkB(x) Logical\nendUses\n;|EndMethod|\n";
    EXPECT_EQ(scan(source, list), "Uses ObjectPAL\r\n\r\n\ttkB(x) Logical\r\nendUses\r\n");
}

TEST_F(ScanSourceTest, MissingSourceFileScansAsEmpty)
{
    EXPECT_EQ(scanner_.scan(missingPath().c_str(), WorkedList.c_str(), "", false).text(),
              std::string("Uses ObjectPAL\r\n\r\nendUses"));
    EXPECT_EQ(typeText(), "");
    EXPECT_EQ(scanner_.scan(missingPath().c_str(), WorkedList.c_str(), "#Form1", true).text(),
              usesWith("\t" + ReadLines + "\r\n\t" + ViewLines + "\r\n"));
    EXPECT_EQ(typeText(), "Type\r\nendType");
}

TEST_F(ScanSourceTest, NullTextsCountAsEmpty)
{
    EXPECT_STREQ(scanner_.scan(nullptr, nullptr, nullptr, true).text(), "Uses ObjectPAL\r\n\r\nendUses");
    EXPECT_STREQ(scanner_.typeText().text(), "Type\r\nendType");
    const std::string path = writeSource(workedSource("\n"));
    EXPECT_EQ(scanner_.scan(path.c_str(), WorkedList.c_str(), nullptr, false).text(),
              "Uses ObjectPAL\r\n\t" + ReadLines + "\r\n\r\nendUses\r\n");
}

TEST_F(ScanSourceTest, BlockWithoutEndMarkerEndsWithTheFileAndCounts)
{
    // A Uses block that runs to the end of the file is still cleaned and receives the declarations.
    EXPECT_EQ(scan(methodSource("\ttkDlg_ReadLines(t, s, w)\n") + ";|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n\t" +
                       ViewLines + "\n\ttkDlg_ViewLines(t, d, w)",
                   WorkedList.c_str()),
              "Uses ObjectPAL\r\n\t" + ReadLines + "\r\n\r\n");
    // So does a Type block, which the scan then counts as found.
    scan(methodSource("tkDlg_Pick(t, items)\n") + ";|BeginMethod|#Form1|Type|\nType\n\tX = Array[] String\n",
         AliasList);
    EXPECT_EQ(typeText(), "Type\r\n\ttkArrayString = Array[] String\r\n\tX = Array[] String\r\n");
}

TEST_F(ScanSourceTest, EachScanStartsAfresh)
{
    scan(typeBlock("Type\nendType\n") + methodSource("tkDlg_Pick(t, items)\n"), AliasList);
    ASSERT_NE(typeText(), "");
    EXPECT_EQ(scan(methodSource("nothing here\n"), AliasList), usesWith(""));
    EXPECT_EQ(typeText(), "");
    EXPECT_FALSE(scanner_.usesText().isCaseSensitive());
    EXPECT_FALSE(scanner_.typeText().isCaseSensitive());
}

TEST_F(ScanSourceTest, OversizedUsesBlockIsCutNotOverrun)
{
    std::string block = ";|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n";
    for (int i = 0; i < 3000; ++i) block += "\tmine" + std::to_string(i) + "(a String) Logical\n";
    block += "endUses\n;|EndMethod|\n";
    const std::string uses = scan(block + methodSource("tkDlg_ReadLines(t, s, w)\n"), WorkedList.c_str());
    EXPECT_EQ(uses.size(), static_cast<std::size_t>(pellam::Str::MaxLength));
    EXPECT_EQ(uses.rfind("Uses ObjectPAL\r\n\t" + ReadLines + "\r\n\r\n\tmine0(a String) Logical\r\n", 0), 0u);
}

}  // namespace
