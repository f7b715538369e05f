// The test dialogs (tests/platform/resources/test_dialogs.rc) as pellam-rc compiled them into this
// program and registered them when it loaded; and the pellam-rc program's own behaviour.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/resource_registry.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "tests/platform/resources/test_dialogs.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::findDialogTemplate;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

struct ItemExpectation {
    int16_t id;
    const char* className;
    const char* text;
    DWORD style;
};

void expectItems(const DialogTemplate* dialog, std::initializer_list<ItemExpectation> items)
{
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->itemCount, static_cast<int16_t>(items.size()));
    int i = 0;
    for (const ItemExpectation& e : items) {
        const DialogItemTemplate& item = dialog->items[i++];
        SCOPED_TRACE(testing::Message() << dialog->name << " item " << e.id);
        EXPECT_EQ(item.id, e.id);
        EXPECT_STREQ(item.className, e.className);
        EXPECT_STREQ(item.text, e.text);
        EXPECT_EQ(item.style, e.style) << std::hex << item.style;
    }
}

TEST(RcCompiledDialogs, RegisteredAtLoadAndFoundIgnoringCase)
{
    for (const char* name : {"EDITDLG", "editdlg", "ListDlg", "OPTIONSDLG", "notedlg"}) {
        SCOPED_TRACE(name);
        const DialogTemplate* dialog = findDialogTemplate(0, name);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STRCASEEQ(dialog->name, name);
        EXPECT_EQ(dialog->style & kDialogStyle, kDialogStyle);
        EXPECT_NE(std::string(dialog->sourceFile).find("test_dialogs.rc"), std::string::npos);
        EXPECT_GT(dialog->sourceLine, 0);
    }
    EXPECT_EQ(findDialogTemplate(0, "NOSUCHDLG"), nullptr);
}

TEST(RcCompiledDialogs, EditDialog)
{
    const DialogTemplate* dialog = findDialogTemplate(0, "EDITDLG");
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "Edit Test");
    EXPECT_STREQ(dialog->fontName, "Helv");
    EXPECT_EQ(dialog->fontSize, 8);
    EXPECT_EQ(dialog->style, kDialogStyle | DS_SETFONT);
    EXPECT_EQ(dialog->x, 20);
    EXPECT_EQ(dialog->cx, 180);
    EXPECT_EQ(dialog->cy, 64);
    expectItems(dialog, {
                            {IDC_EDIT_LABEL, "STATIC", "&Name:", kChild | SS_LEFT | WS_GROUP},
                            {IDC_EDIT_NAME, "EDIT", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
                            {IDOK, "BUTTON", "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
                            {IDCANCEL, "BUTTON", "Cancel", kChild | BS_PUSHBUTTON | WS_TABSTOP},
                        });
}

TEST(RcCompiledDialogs, ListDialog)
{
    expectItems(findDialogTemplate(0, "LISTDLG"),
                {
                    {IDC_LIST_ITEMS, "LISTBOX", "", kChild | LBS_NOTIFY | WS_BORDER | LBS_SORT | WS_VSCROLL | WS_TABSTOP},
                    {IDC_LIST_KIND, "COMBOBOX", "", kChild | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL},
                    {IDOK, "BUTTON", "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
                    {IDCANCEL, "BUTTON", "Cancel", kChild | BS_PUSHBUTTON | WS_TABSTOP},
                });
}

TEST(RcCompiledDialogs, OptionsDialogGroups)
{
    constexpr DWORD radio = kChild | BS_AUTORADIOBUTTON | WS_TABSTOP;
    constexpr DWORD check = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
    expectItems(findDialogTemplate(0, "OPTIONSDLG"),
                {
                    {IDC_OPT_SIZE_GROUP, "BUTTON", "Size", kChild | BS_GROUPBOX},
                    {IDC_OPT_SMALL, "BUTTON", "&Small", radio | WS_GROUP},
                    {IDC_OPT_MEDIUM, "BUTTON", "&Medium", radio},
                    {IDC_OPT_LARGE, "BUTTON", "&Large", radio},
                    {IDC_OPT_ALIGN_GROUP, "BUTTON", "Alignment", kChild | BS_GROUPBOX},
                    {IDC_OPT_LEFT, "BUTTON", "L&eft", radio | WS_GROUP},
                    {IDC_OPT_RIGHT, "BUTTON", "&Right", radio},
                    {IDC_OPT_BOLD, "BUTTON", "&Bold", check | WS_GROUP},
                    {IDC_OPT_ITALIC, "BUTTON", "&Italic", check},
                    {IDOK, "BUTTON", "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
                    {IDCANCEL, "BUTTON", "Cancel", kChild | BS_PUSHBUTTON | WS_TABSTOP},
                });
}

TEST(RcCompiledDialogs, NoteDialogKeepsEnter)
{
    expectItems(findDialogTemplate(0, "NOTEDLG"),
                {
                    {IDC_NOTE_TEXT, "EDIT", "",
                     kChild | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL},
                    {IDOK, "BUTTON", "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
                    {IDCANCEL, "BUTTON", "Cancel", kChild | BS_PUSHBUTTON | WS_TABSTOP},
                });
}

#ifdef PELLAM_RC_PATH

// Runs pellam-rc with `arguments`; its exit status, and what it wrote on standard error.
struct ToolRun {
    int status;
    std::string errors;
};

class RcToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("pellam-rc-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ToolRun run(const std::string& arguments) const
    {
        std::string errors = path("stderr.txt");
        std::string command = std::string(PELLAM_RC_PATH) + " " + arguments + " 2>" + errors;
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(errors)};
    }

    std::filesystem::path dir_;
};

TEST_F(RcToolTest, ErrorsGoToStandardErrorWithExitCodeOne)
{
    write("bad.rc", "#include \"ids.h\"\nD DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP | WS_NOPE\nBEGIN END\n");
    write("ids.h", "#define IDC_A 1\n");
    ToolRun result = run("--module M --function f -o " + path("out.cpp") + " " + path("bad.rc"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, path("bad.rc") + ":3: unknown style name 'WS_NOPE'\n");
    EXPECT_FALSE(std::filesystem::exists(path("out.cpp")));
}

TEST_F(RcToolTest, WritesSourceAndDependencies)
{
    std::filesystem::create_directories(dir_ / "sub");
    write("sub/ids.h", "#define IDC_A 7\n");
    write("good.rc", "#include \"ids.h\"\nD DIALOG 0, 0, 1, 1\nBEGIN\n EDITTEXT IDC_A, 0, 0, 1, 1\nEND\n");
    ToolRun result = run("--module M --function ns::f --auto-register -I " + path("sub") + " --depfile " + path("out.d") +
                         " -o " + path("out.cpp") + " " + path("good.rc"));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    std::string source = read(path("out.cpp"));
    EXPECT_NE(source.find("{\"\", 7, \"EDIT\", 0x50810000u, 0, 0, 1, 1},"), std::string::npos) << source;
    EXPECT_NE(source.find("AutoRegistration"), std::string::npos);
    EXPECT_EQ(read(path("out.d")), path("out.cpp") + ": " + path("good.rc") + " " + path("sub/ids.h") + "\n");
}

TEST_F(RcToolTest, UsageErrorsExitWithTwo)
{
    write("s.rc", "");
    const std::string script = path("s.rc"), out = " -o " + path("o.cpp");
    const std::string cases[] = {
        "",
        "--module M --function f" + out,                      // no script
        "--module M --function f " + script,                  // no output
        "--function f" + out + " " + script,                  // no module
        "--module M" + out + " " + script,                    // no function
        "--module M --function 'bad name'" + out + " " + script,
        "--module M --function f --bogus" + out + " " + script,
        "--module M --function f" + out + " " + script + " " + script,
        "--module M --function f -o",
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(run(arguments).status, 2);
    }
    EXPECT_EQ(run("--module M --function f" + out + " " + path("missing.rc")).status, 1);
}

#endif  // PELLAM_RC_PATH

}  // namespace
