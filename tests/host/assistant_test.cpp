// The Assistant (host/plassist.fsl) run on copies of documents in a fresh folder (":work:", also
// drive T:), its dialogs answered by user scripts: the host method library itself and a
// demonstration form chosen in the file browser, and a form chosen among the open forms; each result checked line by line and the
// rest of the document byte for byte. Then the messages that stop it (no open form, two forms of
// one title, an open Uses editor) and a document it cannot write, which stays as it was.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/form_registry.h"
#include "forms/forms.h"
#include "platform/headless/script_api.h"
#include "platform/kernel/drive_table.h"
#include "script/script_error.h"
#include "script/table_cursor_tables.h"
#include "tables/paradox_table.h"
#include "tests/support/program_corpus.h"
#include "tests/support/scoped_setting.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using program_corpus::splitLines;

// The lines strictly between a block's begin and end markers.
std::vector<std::string> blockLines(const std::string& text, const std::string& object, const std::string& method)
{
    const std::string begin = ";|BeginMethod|" + object + "|" + method + "|\n";
    const size_t start = text.find(begin);
    if (start == std::string::npos) return {"(no block)"};
    const size_t end = text.find(";|EndMethod|" + object + "|" + method + "|", start);
    return splitLines(text.substr(start + begin.size(), end - start - begin.size()));
}

// The method table the build made: the declarations a Uses block gets, in the scanner's order
// (names in lower case, byte by byte).
std::vector<std::string> declarations()
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::string error;
    auto table = pellam::tables::ParadoxTable::open(PELLAM_METHOD_TABLE_PATH, error);
    EXPECT_TRUE(table) << error;
    std::vector<std::string> values;
    for (int64_t p = 1; table && p <= table->count(); ++p) {
        if (!table->read(*table->recordAt(p), values).ok()) continue;
        std::string key = values[0];
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        rows.emplace_back(key, "\t" + values[1]);
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> lines;
    for (const auto& row : rows) lines.push_back(row.second);
    return lines;
}

std::vector<std::string> declarationsOf(const std::vector<std::string>& names)
{
    std::vector<std::string> wanted;
    for (const std::string& line : declarations())
        for (const std::string& name : names)
            if (line.rfind("\t" + name + "(", 0) == 0) wanted.push_back(line);
    return wanted;
}

struct ProgramRun {
    std::vector<std::string> lines;
    std::string error;
    bool userFailed = false;
    std::string userMessage;
};

class AssistantTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "pellam_assistant_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::create_directories(folder_ + "/docs");
        fs::create_directories(folder_ + "/priv");
        for (const char* form : {"assist_target.fsl", "uses_editor.fsl"})
            fs::copy_file(fs::path(PELLAM_SOURCE_DIR) / "tests/host/forms" / form, folder_ + "/docs/" + form);
        fs::copy_file(fs::path(PELLAM_SOURCE_DIR) / "host/pellam.lsl", folder_ + "/docs/pellam.lsl");
    }
    void TearDown() override
    {
        chmod((folder_ + "/docs/pellam.lsl").c_str(), 0644);
        fs::remove_all(folder_);
    }

    // Runs a program (the body of its run method) with the user script answering its dialogs.
    ProgramRun run(const std::string& body, const std::string& userScript)
    {
        setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
        ScopedSetting aliases("PELLAM_ALIASES", ("work=" + folder_ + ";priv=" + folder_ + "/priv").c_str());
        ScopedSetting drives("PELLAM_DRIVES", ("C=/;T=" + folder_).c_str());
        pellam::platform::reloadDriveSettings();
        pellam::script::installTablesCursorOpener();
        pellam::forms::installForms();
        const std::string program = folder_ + "/run.ssl";
        std::ofstream(program) << "method run(var eventInfo Event)\n  var a, f, g Form endVar\n" << body << "\nendMethod\n";
        auto session = pellam::platform::installScript(userScript);
        ProgramRun result;
        std::ostringstream out;
        result.error = program_corpus::runProgram(
            program, out, [](const std::string& what) { return what; }, [] { pellam::forms::closeAllForms(); });
        pellam::platform::ScriptResult user = session.finish();
        result.lines = splitLines(out.str());
        result.userFailed = user.failed;
        if (!user.messages.empty()) result.userMessage = user.messages.front();
        return result;
    }

    // The user script steps that choose a file in the Assistant's browser.
    static std::string chooseFile(const std::string& systemPath)
    {
        std::string steps = "click 102\nexpect dialog \"Vuvirar Assistant - Select Document to Update\"\n"
                            "expect items 21 \"Forms & Libraries\" \"Forms\" \"Libraries\"\nclick 16\nkey End\n";
        for (int i = 0; i < 11; ++i) steps += "key Backspace\n";
        std::string escaped;
        for (char c : systemPath) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return steps + "type \"" + escaped + "\"\nclick 1\n";
    }

    std::string folder_;
};

constexpr const char* kOpenAssistant = "  a.open(\":pellam:plassist.fdl\")\n  a.wait()";

TEST_F(AssistantTest, UpdatesTheLibraryItselfInPlace)
{
    const std::string path = folder_ + "/docs/pellam.lsl";
    const std::string before = readFile(path);
    const ProgramRun r = run(kOpenAssistant, "expect dialog \"Vuvirar Assistant\"\nexpect checked 122\n" +
                                          chooseFile("t:\\docs\\pellam.lsl") +
                                          "expect dialog \"Updated\"\nkey Enter\nkey Escape\n");
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.userFailed) << r.userMessage;
    const std::string after = readFile(path);

    // The Uses method: its Uses PELLAM block as it was, then a Uses ObjectPAL block declaring
    // every method of the library (each is named by its own method line), in the scanner's order.
    std::vector<std::string> expected = blockLines(before, "#Library", "Uses");
    expected.push_back("Uses ObjectPAL");
    for (const std::string& line : declarations()) expected.push_back(line);
    expected.push_back("");
    expected.push_back("endUses");
    EXPECT_EQ(blockLines(after, "#Library", "Uses"), expected);
    EXPECT_GE(declarations().size(), 60u);

    // Everything else, the Type method included (it defines all four aliases), byte for byte.
    const std::string usesBegin = ";|BeginMethod|#Library|Uses|\n";
    const std::string usesEnd = ";|EndMethod|#Library|Uses|";
    EXPECT_EQ(after.substr(0, after.find(usesBegin)), before.substr(0, before.find(usesBegin)));
    EXPECT_EQ(after.substr(after.find(usesEnd)), before.substr(before.find(usesEnd)));
    EXPECT_EQ(blockLines(after, "#Library", "Type"), blockLines(before, "#Library", "Type"));
    // The source text file holds the document as the scanner read it.
    EXPECT_EQ(readFile(folder_ + "/priv/pl$uses.txt"), before);
    // The library, now declaring its own methods too, still opens.
    const ProgramRun opened = run("  var lib Library endVar\n  message(lib.open(\"docs/pellam.ldl\"))", "");
    EXPECT_EQ(opened.lines, std::vector<std::string>{"True"}) << opened.error;
}

// A demonstration form chosen on disk, with only its referenced methods: its Uses block declares
// the nine methods it calls in the scanner's order, its Type block the two types they need, and
// the rest of the form is as it was.
TEST_F(AssistantTest, UpdatesADemonstrationFormWithItsReferencedMethods)
{
    const std::string path = folder_ + "/docs/lists.fsl";
    fs::copy_file(fs::path(PELLAM_SOURCE_DIR) / "host/demos/lists.fsl", path);
    const std::string before = readFile(path);
    const ProgramRun r = run(kOpenAssistant, "expect dialog \"Vuvirar Assistant\"\n" + chooseFile("t:\\docs\\lists.fsl") +
                                          "expect dialog \"Updated\"\nkey Enter\nkey Escape\n");
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.userFailed) << r.userMessage;
    const std::string after = readFile(path);
    std::vector<std::string> uses = {"Uses ObjectPAL"};
    for (const std::string& line :
         declarationsOf({"tkDlg_List", "tkDlg_TwoColumnList", "tkDlg_DropDownList", "tkDlg_ListToList",
                         "tkDlg_CheckBoxList", "tkConvert_TableToArray", "tkConvert_TableToDynArray",
                         "tkConvert_DynArrayToTable", "tkSetProp_IntList"}))
        uses.push_back(line);
    for (const char* line : {"", "endUses"}) uses.push_back(line);
    EXPECT_EQ(blockLines(after, "#Lists", "Uses"), uses);
    EXPECT_EQ(uses.size(), 12u);
    EXPECT_EQ(blockLines(after, "#Lists", "Type"),
              (std::vector<std::string>{"Type", "\ttkArrayString = Array[] String", "\ttkDynArrayLogical = DynArray[] Logical",
                                        "endType"}));
    const std::string typeBegin = ";|BeginMethod|#Lists|Type|\n";
    const std::string usesEnd = ";|EndMethod|#Lists|Uses|";
    EXPECT_EQ(after.substr(0, after.find(typeBegin)), before.substr(0, before.find(typeBegin)));
    EXPECT_EQ(after.substr(after.find(usesEnd)), before.substr(before.find(usesEnd)));
}

TEST_F(AssistantTest, UpdatesAnOpenFormChosenInTheList)
{
    const std::string path = folder_ + "/docs/assist_target.fsl";
    const std::string before = readFile(path);
    for (const char* include : {"Some", "All"}) {
        SCOPED_TRACE(include);
        const bool all = std::string(include) == "All";
        const ProgramRun r = run(std::string("  f.open(\"docs/assist_target.fsl\")\n") + kOpenAssistant,
                          std::string(all ? "check 121 on\n" : "") +
                              "click 101\nexpect dialog \"Select Form to update\"\nkey Down\nkey Enter\n"
                              "expect dialog \"Updated\"\nkey Enter\nkey Escape\n");
        EXPECT_EQ(r.error, "");
        EXPECT_FALSE(r.userFailed) << r.userMessage;
        const std::string after = readFile(path);
        std::vector<std::string> uses = {"Uses ObjectPAL"};
        for (const std::string& line : all ? declarations() : declarationsOf({"tkDlg_List", "tkDlg_ReadLines"}))
            uses.push_back(line);
        for (const char* line : {"", "\thelper(x String) Logical", "endUses"}) uses.push_back(line);
        EXPECT_EQ(blockLines(after, "#Target", "Uses"), uses);
        const std::vector<std::string> type =
            all ? std::vector<std::string>{"Type", "\ttkArrayLongint = Array[] Longint", "\ttkArrayString = Array[] String",
                                           "\ttkDynArrayLogical = DynArray[] Logical",
                                           "\ttkDynArrayString = DynArray[] String", "endType"}
                : std::vector<std::string>{"Type", "\ttkArrayString = Array[] String", "endType"};
        EXPECT_EQ(blockLines(after, "#Target", "Type"), type);
        // The new Type block stands before the Uses block; the rest is as it was.
        const std::string typeBegin = ";|BeginMethod|#Target|Type|\n";
        const std::string usesEnd = ";|EndMethod|#Target|Uses|";
        EXPECT_EQ(after.substr(0, after.find(typeBegin)), before.substr(0, before.find(";|BeginMethod|#Target|Uses|")));
        EXPECT_EQ(after.substr(after.find(usesEnd)), before.substr(before.find(usesEnd)));
        std::ofstream(path, std::ios::binary) << before;
    }
}

TEST_F(AssistantTest, MessagesThatStopIt)
{
    struct Case {
        const char* what;
        std::string body;
        std::string user;
    };
    const Case cases[] = {
        {"no open form but the Assistant", kOpenAssistant,
         "click 101\nexpect dialog \"No open forms found\"\n"
         "expect text 101 \"Use Select_File_to_Update to modify a form or library from disk.\"\nkey Enter\nkey Escape\n"},
        {"two forms of one title",
         std::string("  f.open(\"docs/assist_target.fsl\")\n  g.open(\"docs/assist_target.fsl\")\n") +
             kOpenAssistant,
         "click 101\nexpect dialog \"Duplicate window title\"\nkey Enter\nkey Escape\n"},
        {"a Uses method's editor is open", std::string("  f.open(\"docs/uses_editor.fsl\")\n") + kOpenAssistant,
         chooseFile("t:\\docs\\assist_target.fsl") +
             "expect dialog \"Uses Window Open\"\nexpect text 101 \"You are currently editing a Uses method. Please "
             "close this editor window before running plUses.\"\nkey Enter\nkey Escape\n"},
    };
    const std::string before = readFile(folder_ + "/docs/assist_target.fsl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun r = run(c.body, c.user);
        EXPECT_EQ(r.error, "");
        EXPECT_FALSE(r.userFailed) << r.userMessage;
        EXPECT_EQ(readFile(folder_ + "/docs/assist_target.fsl"), before);
    }
}

TEST_F(AssistantTest, ADocumentItCannotWriteStaysAsItWas)
{
    const std::string path = folder_ + "/docs/pellam.lsl";
    const std::string before = readFile(path);
    chmod(path.c_str(), 0444);
    const ProgramRun r = run(kOpenAssistant, chooseFile("t:\\docs\\pellam.lsl") +
                                          "expect dialog \"Fail to open\"\nkey Enter\nkey Escape\n");
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.userFailed) << r.userMessage;
    EXPECT_EQ(readFile(path), before);
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(folder_ + "/docs")) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 3u);  // no temporary file left behind
}

}  // namespace
