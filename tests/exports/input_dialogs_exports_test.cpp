// The input dialogs on a freshly loaded libpellam.so, answered by user scripts in-process: text,
// password, lines, integer and number input with their checks, the drop-down list with its
// templates and one-shot options, and the layout of the nine templates.
#include <cstdint>
#include <functional>
#include <string>

#include "fresh_library.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/user/trace.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::ScriptResult;

// The attention message a failed check shows, answered with Enter.
std::string attention(const std::string& caption, const std::string& text)
{
    // A piece of script to be placed inside a longer one. It expects the message box with this
    // caption, and the text in control 101, and closes it with Enter; the lines that follow it
    // then act on the input dialog again.
    return "expect template \"MSGATTENTION\"\nexpect dialog \"" + caption + "\"\nexpect text 101 \"" + text +
           "\"\nkey Enter\n";
}

// Opens each input dialog in-process and lets a script play the user, then compares the returned
// text or number and the cancel flag. The ask helpers and run() share one path: a lambda makes the
// call, runScript answers the dialog, and run() reports a failed script. Results are set
// beforehand to values a finished call does not give, so a call that was never made stands out.
// Some state outlives a dialog, such as the last accepted integer and the options for the next
// list; tests that must not see it call reload().
class InputDialogsExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(getString, "GETSTRING");
        bind(getPassword, "GETPASSWORD");
        bind(getLines, "GETLINES");
        bind(getInt, "GETINT");
        bind(getNumber, "GETNUMBER");
        bind(getStringFromList, "GETSTRINGFROMLIST");
        bind(getStringDialog, "GETSTRINGDIALOG");
        bind(getStringFromListDialog, "GETSTRINGFROMLISTDIALOG");
        bind(setListSortType, "PLSETLISTSORTTYPE");
        bind(useWideList, "PLUSEWIDELIST");
    }

    // Runs body while the script answers; the run must succeed.
    ScriptResult run(const std::string& script, const std::function<void()>& body)
    {
        ScriptResult result = pellam::platform::runScript(script, body);
        // Shows the first message of the script as the reason. The result is still returned, for
        // tests that look at its dumps.
        EXPECT_FALSE(result.failed) << (result.messages.empty() ? "" : result.messages.front());
        return result;
    }

    int16_t askInt(const std::string& script, int32_t& value, int32_t minimum, int32_t maximum, int16_t useInitial)
    {
        // -1 is neither OK (1) nor Cancel (0), so it shows that getInt did not return.
        int16_t outcome = -1;
        // value is both input and output: it supplies the initial number if useInitial is set, and
        // receives the result.
        run(script, [&] { outcome = getInt(0, "Count", &value, minimum, maximum, useInitial); });
        return outcome;
    }

    std::string askNumber(const std::string& script, double initial, double minimum, double maximum,
                          int16_t useInitial)
    {
        // Differs from the empty string, which is what Cancel returns.
        std::string text = "(not called)";
        run(script, [&] { text = getNumber(0, "Amount", initial, minimum, maximum, useInitial); });
        return text;
    }

    std::string askList(const std::string& script, const char* items, const char* selection)
    {
        std::string text = "(not called)";
        run(script, [&] { text = getStringFromList(0, "Pick", items, selection); });
        return text;
    }

    decltype(&::GETSTRING) getString = nullptr;
    decltype(&::GETPASSWORD) getPassword = nullptr;
    decltype(&::GETLINES) getLines = nullptr;
    decltype(&::GETINT) getInt = nullptr;
    decltype(&::GETNUMBER) getNumber = nullptr;
    decltype(&::GETSTRINGFROMLIST) getStringFromList = nullptr;
    decltype(&::GETSTRINGDIALOG) getStringDialog = nullptr;
    decltype(&::GETSTRINGFROMLISTDIALOG) getStringFromListDialog = nullptr;
    decltype(&::PLSETLISTSORTTYPE) setListSortType = nullptr;
    decltype(&::PLUSEWIDELIST) useWideList = nullptr;
};

TEST_F(InputDialogsExportsTest, GetStringOkAndCancel)
{
    struct Case {
        const char* name;
        const char* script;
        const char* result;
        int16_t cancelled;
    };
    // The initial text is "Ann" in all cases and opens selected, so typing "Bo" replaces it. The
    // End key drops the selection and moves behind the text, so " Lee" is added to give "Ann Lee".
    // Cancel returns an empty text and not the initial one.
    const Case cases[] = {
        {"OK keeps the initial text",
         "expect template \"GETSTR\"\nexpect dialog \"Your name\"\nexpect text 102 \"Ann\"\nclick 1\n", "Ann", 0},
        {"typing replaces the selected initial text", "type \"Bo\"\nkey Enter\n", "Bo", 0},
        {"typing after the initial text", "expect text 102 \"Ann\"\nkey End\ntype \" Lee\"\nkey Enter\n", "Ann Lee", 0},
        {"Cancel drops the initial text", "type \"x\"\nclick 2\n", "", 1},
        {"Escape", "key Escape\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, so a flag left over from the case before cannot pass for a
        // result.
        int16_t cancelled = -1;
        std::string text;
        run(c.script, [&] { text = getString(0, "Your name", "Ann", &cancelled); });
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(cancelled, c.cancelled);
    }
}

TEST_F(InputDialogsExportsTest, GetStringCutsAt1023Characters)
{
    // 1500 characters go in as initial text and 1023 come back. With the closing zero that makes
    // 1024.
    const std::string longText(1500, 'q');
    int16_t cancelled = -1;
    std::string text;
    run("key Enter\n", [&] { text = getString(0, "Long", longText.c_str(), &cancelled); });
    EXPECT_EQ(text, std::string(1023, 'q'));
    EXPECT_EQ(cancelled, 0);
}

TEST_F(InputDialogsExportsTest, NullTextsAndPointersAreEmptyAndIgnored)
{
    std::string text = "(not called)";
    // A null caption and a null initial text both show as empty, and a null cancel flag is simply
    // not written.
    run("expect dialog \"\"\nexpect text 102 \"\"\ntype \"ok\"\nkey Enter\n",
        [&] { text = getString(0, nullptr, nullptr, nullptr); });
    EXPECT_EQ(text, "ok");
    int16_t outcome = -1;
    // Without a place for the number, the outcome still tells that OK was accepted.
    run("type \"5\"\nkey Enter\n", [&] { outcome = getInt(0, "n", nullptr, 0, 10, 1); });
    EXPECT_EQ(outcome, 1);
    // A null list has nothing to choose from, so OK returns an empty text, the same as Cancel.
    EXPECT_EQ(askList("key Enter\n", nullptr, nullptr), "");
}

TEST_F(InputDialogsExportsTest, PasswordNeverShowsItsText)
{
    int16_t cancelled = -1;
    std::string text;
    // The dump is taken while the typed password is in the edit. The expect line after it can
    // still check the real text, so scripts are able to test a password that the dump hides.
    ScriptResult result = run("expect template \"GETPASSWORD\"\ntype \"s3cr3t!\"\ndump\nexpect text 102 \"s3cr3t!\"\nkey Enter\n",
                              [&] { text = getPassword(0, "Password", "", &cancelled); });
    EXPECT_EQ(text, "s3cr3t!");
    EXPECT_EQ(cancelled, 0);
    // Must hold before dumps[0] is used below.
    ASSERT_EQ(result.dumps.size(), 1u);
    EXPECT_EQ(result.dumps[0].find("s3cr3t"), std::string::npos) << result.dumps[0];
    // The dump gives the length instead: s3cr3t! has 7 characters.
    EXPECT_NE(result.dumps[0].find("(password, 7 characters)"), std::string::npos) << result.dumps[0];

    // A wrong expectation names the length, never the text.
    ScriptResult failed = pellam::platform::runScript("type \"hunter2\"\nexpect text 102 \"other\"\nkey Enter\n",
                                                      [&] { text = getPassword(0, "Password", "", &cancelled); });
    // This script is meant to fail, which is why it goes to runScript directly; run() would count
    // the failure against the test.
    EXPECT_TRUE(failed.failed);
    for (const std::string& message : failed.messages) EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;

    // Cancel returns neither the typed text nor the initial "old".
    run("type \"abc\"\nkey Escape\n", [&] { text = getPassword(0, "Password", "old", &cancelled); });
    EXPECT_EQ(text, "");
    EXPECT_EQ(cancelled, 1);
}

TEST_F(InputDialogsExportsTest, PasswordNeverAppearsInTheTrace)
{
    // Tracing is a switch of the whole process, so its state is kept and put back for the tests
    // that follow.
    const bool wasTracing = pellam::platform::traceEnabled();
    pellam::platform::setTraceEnabled(true);
    int16_t cancelled = -1;
    std::string text;
    // The trace goes to stderr, so capturing has to begin before the dialog opens.
    testing::internal::CaptureStderr();
    run("type \"Zq9wX\"\nkey Enter\n", [&] { text = getPassword(0, "Password", "Kp7vY", &cancelled); });
    const std::string trace = testing::internal::GetCapturedStderr();
    pellam::platform::setTraceEnabled(wasTracing);
    EXPECT_EQ(text, "Zq9wX");
    // Proves that something was traced. Without it, the two searches below would also succeed on
    // an empty trace.
    EXPECT_NE(trace.find("trace:"), std::string::npos);
    EXPECT_EQ(trace.find("Zq9wX"), std::string::npos) << trace;
    // The initial password is looked for as well as the typed one, since it too is put into the
    // edit.
    EXPECT_EQ(trace.find("Kp7vY"), std::string::npos) << trace;
}

TEST_F(InputDialogsExportsTest, GetLinesEnterTabAndCtrlEnter)
{
    struct Case {
        const char* name;
        int16_t wrap;
        const char* script;
        const char* result;
        int16_t cancelled;
    };
    // In these dialogs Enter and Tab belong to the text, and a line break comes back as CR LF. In
    // the third case Ctrl+A comes before a plain Enter: the Enter must count as one without Ctrl
    // and start a line. The "a" survives it, so Ctrl+A did not select the text here.
    const Case cases[] = {
        {"Enter starts a line, Tab inserts a tab, Ctrl+Enter is OK", 0,
         "expect template \"GETLINES\"\ntype \"one\"\nkey Enter\ntype \"two\"\nkey Tab\ntype \"x\"\nkey Ctrl+Enter\n",
         "one\r\ntwo\tx", 0},
        {"wrapped", 1, "expect template \"GETLINESWRAP\"\nkey Tab\ntype \"a\"\nkey Ctrl+Enter\n", "\ta", 0},
        {"Ctrl released before Enter", 0, "type \"a\"\nkey Ctrl+A\nkey Enter\ntype \"b\"\nclick 1\n", "a\r\nb", 0},
        {"Cancel", 0, "type \"a\"\nclick 2\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t cancelled = -1;
        std::string text;
        // wrap chooses between the templates GETLINES (0) and GETLINESWRAP (1).
        run(c.script, [&] { text = getLines(0, "Notes", "", c.wrap, &cancelled); });
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(cancelled, c.cancelled);
    }
}

TEST_F(InputDialogsExportsTest, GetLinesCtrlEnterPressesOkOnce)
{
    // The trace is used here to count messages, which the returned text could not show: pressing
    // OK twice would give the same "a".
    const bool wasTracing = pellam::platform::traceEnabled();
    pellam::platform::setTraceEnabled(true);
    int16_t cancelled = -1;
    std::string text;
    testing::internal::CaptureStderr();
    run("type \"a\"\nkey Ctrl+Enter\n", [&] { text = getLines(0, "Notes", "", 0, &cancelled); });
    const std::string trace = testing::internal::GetCapturedStderr();
    pellam::platform::setTraceEnabled(wasTracing);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(cancelled, 0);
    int okCommands = 0;
    // Counts the WM_COMMAND messages for id 1, which is IDOK. Each search starts one character
    // after the last hit, so the same line is not found twice.
    for (size_t at = trace.find("WM_COMMAND wParam=0x0001"); at != std::string::npos;
         at = trace.find("WM_COMMAND wParam=0x0001", at + 1))
        ++okCommands;
    EXPECT_EQ(okCommands, 1) << trace;
}

TEST_F(InputDialogsExportsTest, GetLinesKeepsLongTexts)
{
    std::string initial;
    // 300 lines of 20 letters and a CR LF make 6600 characters, far more than the 1023 at which
    // getString cuts.
    for (int i = 0; i < 300; ++i) initial += std::string(20, static_cast<char>('a' + i % 26)) + "\r\n";
    int16_t cancelled = -1;
    std::string text;
    run("key Ctrl+Enter\n", [&] { text = getLines(0, "Notes", initial.c_str(), 1, &cancelled); });
    // The text was shown wrapped, yet no extra line breaks have come into it.
    EXPECT_EQ(text, initial);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(InputDialogsExportsTest, TabKeyHookIsGoneAfterGetLines)
{
    int16_t cancelled = -1;
    std::string text;
    // In this dialog Tab is a character of the text. The next dialog runs in the same loaded
    // library, so special handling left behind would show there.
    run("key Ctrl+Enter\n", [&] { text = getLines(0, "Notes", "x", 0, &cancelled); });
    EXPECT_EQ(text, "x");
    // Tab moves on to the buttons again: the "b" is typed into no edit.
    run("type \"a\"\nkey Tab\ntype \"b\"\nkey Tab\nkey Tab\nexpect text 102 \"a\"\nkey Escape\n",
        [&] { text = getString(0, "Line", "", &cancelled); });
    // The three Tabs did not add to the text, and Escape still cancels.
    EXPECT_EQ(cancelled, 1);
}

TEST_F(InputDialogsExportsTest, GetIntChecksTheTextAndTheRange)
{
    struct Case {
        const char* name;
        std::string script;
        int32_t minimum, maximum;
        int16_t outcome;
        int32_t value;
    };
    // The range is named in both messages; only the caption tells "no number" from "out of range".
    const std::string oneToTen = "Please select a number between 1 and 10";
    // After a message the dialog stays open for another try, so 12 can be followed by 7. The
    // fraction is dropped, a comma between digits is skipped, and words before the number are
    // ignored. In "- 5" the space parts the minus from the digit, so 5 is read and lies outside
    // -10 to -1. A number beyond 32 bits is reported as out of range and does not wrap around.
    const Case cases[] = {
        {"12 then 7",
         "expect template \"GETSTR\"\nexpect dialog \"Count\"\ntype \"12\"\nkey Enter\n" +
             attention("Number is not in range.", oneToTen) + "type \"7\"\nexpect text 102 \"7\"\nkey Enter\n",
         1, 10, 1, 7},
        {"3.9 is cut to 3", "type \"3.9\"\nkey Enter\n", 1, 10, 1, 3},
        {"abc then Cancel", "type \"abc\"\nclick 1\n" + attention("Invalid Number", oneToTen) + "click 2\n", 1, 10, 0,
         0},
        {"1,500 with a thousands comma", "type \"1,500\"\nkey Enter\n", 0, 2000, 1, 1500},
        {"text before the number", "type \"about 42 pieces\"\nkey Enter\n", 0, 100, 1, 42},
        {"negative bounds", "type \"-5\"\nkey Enter\n", -10, -1, 1, -5},
        {"a lone minus is no number", "type \"- 5\"\nkey Enter\n" + attention("Number is not in range.", "Please select a number between -10 and -1") + "key Escape\n",
         -10, -1, 0, 0},
        {"beyond 32 bits", "type \"99999999999\"\nkey Enter\n" +
                               attention("Number is not in range.", "Please select a number between -2147483648 and 2147483647") +
                               "type \"2147483647\"\nkey Enter\n",
         INT32_MIN, INT32_MAX, 1, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancel hands back the last accepted number. Without the reload "abc then Cancel" would
        // give the 3 of the case before it and not 0.
        reload();  // no earlier success
        // An odd value to start from: after Cancel it must have been replaced by 0, not left
        // alone.
        int32_t value = 99;
        EXPECT_EQ(askInt(c.script, value, c.minimum, c.maximum, 0), c.outcome);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(InputDialogsExportsTest, GetIntCancelGivesTheLastAcceptedValue)
{
    int32_t value = 3;
    EXPECT_EQ(askInt("expect text 102 \"3\"\ntype \"8\"\nkey Enter\n", value, 1, 10, 1), 1);
    EXPECT_EQ(value, 8);  // the typed text replaced the selected initial one
    // This 5 is shown as the initial number, but Cancel overwrites it with the 8 accepted above.
    value = 5;
    EXPECT_EQ(askInt("expect text 102 \"5\"\nkey Escape\n", value, 1, 10, 1), 0);
    EXPECT_EQ(value, 8);
    // With useInitial 0 the edit opens empty, and Cancel gives the 8 again.
    value = 4;
    EXPECT_EQ(askInt("expect text 102 \"\"\nclick 2\n", value, 1, 10, 0), 0);
    EXPECT_EQ(value, 8);
}

TEST_F(InputDialogsExportsTest, RejectedTextIsSelectedForRetyping)
{
    // 150 is out of range and stays in the edit, selected. Typing 15 must give 15; without the
    // selection the old digits would still be there.
    int32_t value = 0;
    // Typing after the message replaces the whole rejected text.
    EXPECT_EQ(askInt("type \"150\"\nkey Enter\n" +
                         attention("Number is not in range.", "Please select a number between 1 and 100") +
                         "type \"15\"\nexpect text 102 \"15\"\nkey Enter\n",
                     value, 1, 100, 0),
              1);
    EXPECT_EQ(value, 15);
}

TEST_F(InputDialogsExportsTest, GetNumberResultFromItsFirstNumberOn)
{
    struct Case {
        const char* name;
        std::string script;
        double minimum, maximum;
        const char* result;
    };
    // The result is text, not a number: it starts at the first number and keeps what follows, so
    // "ca. -3.5 kg" gives "-3.5 kg", and the comma in 1,250.5 stays. The range is checked against
    // the value itself. In the messages the bounds are filled with zeros to the same width, so 100
    // has two decimals fewer than 0, and the minus sign costs -2.25 one.
    const Case cases[] = {
        {"$ 12.5", "type \"$ 12.5\"\nkey Enter\n", 0, 100, "12.5"},
        {"1,250.5 unchanged", "type \"1,250.5\"\nkey Enter\n", 0, 2000, "1,250.5"},
        {"trailing text kept", "type \"ca. -3.5 kg\"\nkey Enter\n", -10, 0, "-3.5 kg"},
        {"out of range, then in",
         "type \"150\"\nkey Enter\n" +
             attention("Number is not in range.",
                       "Please select a number between 0.00000000000000 and 100.000000000000") +
             "type \"99.5\"\nkey Enter\n",
         0, 100, "99.5"},
        {"no number, then Cancel",
         "type \"abc\"\nkey Enter\n" +
             attention("Invalid Number", "Please select a number between -2.2500000000000 and 1.50000000000000") +
             "key Escape\n",
         -2.25, 1.5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(askNumber(c.script, 0, c.minimum, c.maximum, 0), c.result);
    }
}

TEST_F(InputDialogsExportsTest, GetNumberShowsTheInitialValueFormatted)
{
    // The initial number is shown with its zeros, and Enter returns that text as it stands.
    EXPECT_EQ(askNumber("expect text 102 \"2.50000000000000\"\nkey Enter\n", 2.5, 0, 10, 1), "2.50000000000000");
    // With useInitial 0 the 2.5 is not shown at all.
    EXPECT_EQ(askNumber("expect text 102 \"\"\ntype \"1\"\nkey Enter\n", 2.5, 0, 10, 0), "1");
}

TEST_F(InputDialogsExportsTest, DropDownTemplateFollowsTheOneShotOptions)
{
    struct Case {
        int16_t sortType;  // -1: not set
        bool wide;
        const char* templateName;
    };
    // Sort type 1 is the same as none set, and 0 selects the unsorted templates. The values 2 and
    // 7 both lead to DROPDOWN_LISTINT, which has no wide form, so the wide option makes no
    // difference there.
    const Case cases[] = {
        {-1, false, "DROPDOWN_LIST"},      {1, false, "DROPDOWN_LIST"},
        {-1, true, "DROPDOWN_LISTWIDE"},   {0, false, "DROPDOWN_LISTNOSORT"},
        {0, true, "DROPDOWN_LISTWIDENOSORT"}, {2, false, "DROPDOWN_LISTINT"},
        {2, true, "DROPDOWN_LISTINT"},     {7, true, "DROPDOWN_LISTINT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // For -1 the setter is not called, so the default applies.
        if (c.sortType >= 0) setListSortType(c.sortType);
        if (c.wide) useWideList();
        // Uses up the options set just above, even though the dialog is cancelled. The "a" is
        // preselected, yet Escape returns an empty text.
        EXPECT_EQ(askList(std::string("expect template \"") + c.templateName + "\"\nexpect dialog \"Pick\"\nkey Escape\n",
                          "b\na", "a"),
                  "");
        // The options are back at their defaults for the next list.
        EXPECT_EQ(askList("expect template \"DROPDOWN_LIST\"\nkey Escape\n", "b\na", ""), "");
    }
}

TEST_F(InputDialogsExportsTest, DropDownOrderSelectionAndResult)
{
    // The list is sorted by name, and the beginning "pe" is enough to preselect "pear".
    EXPECT_EQ(askList("expect items 104 \"apple\" \"cherry\" \"pear\"\nexpect selected 104 \"pear\"\nkey Enter\n",
                      "pear\napple\ncherry", "pe"),
              "pear");
    // Sort type 0 keeps the order in which the items were passed. It holds for one list, so each
    // group here sets its own.
    setListSortType(0);
    EXPECT_EQ(askList("expect items 104 \"pear\" \"apple\" \"cherry\"\nselect 104 \"cherry\"\nclick 1\n",
                      "pear\napple\ncherry", ""),
              "cherry");
    // Sort type 2 orders by value and reads 1,000 as one thousand: 2, 10, 1,000. Sorted as text,
    // the 2 would come last.
    setListSortType(2);
    useWideList();
    EXPECT_EQ(askList("expect template \"DROPDOWN_LISTINT\"\nexpect items 104 \"2\" \"10\" \"1,000\"\n"
                      "select 104 \"10\"\nkey Enter\n",
                      "10\n1,000\n2", ""),
              "10");
    EXPECT_EQ(askList("select 104 \"b\"\nclick 2\n", "a\nb", "a"), "");
    // A selection that fits no item leaves the list without a choice, and OK then returns an empty
    // text.
    EXPECT_EQ(askList("key Enter\n", "a\nb", "zzz"), "");  // nothing chosen
}

TEST_F(InputDialogsExportsTest, DialogProceduresIgnoreOtherMessages)
{
    // The dialog procedures are called directly, so they need a real window handle. A plain STATIC
    // window will do, as these messages are to be ignored.
    const HWND window = CreateWindow("STATIC", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    // 102 is the edit itself and not a button. The 0 says that the message was not handled.
    EXPECT_EQ(getStringDialog(window, WM_COMMAND, 102, 0), 0);
    EXPECT_EQ(getStringDialog(window, WM_SETTEXT, 0, 0), 0);
    EXPECT_EQ(getStringFromListDialog(window, WM_COMMAND, 104, 0), 0);
    EXPECT_EQ(getStringFromListDialog(window, WM_SIZE, 0, 0), 0);
    DestroyWindow(window);
}

// Templates, as the library registers them.

const DialogItemTemplate* item(const DialogTemplate& t, int id)
{
    // Finds the first control with the id, or gives null if the template has none.
    for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == id) return &t.items[i];
    return nullptr;
}

// What the user sees of a control: a drop-down list closed is one line high.
DialogItemTemplate shown(const DialogItemTemplate& control)
{
    // Works on a copy, so the registered template keeps its height.
    DialogItemTemplate r = control;
    // The height in a combo box template includes the opened list, which would seem to overlap the
    // buttons below. 12 units stand for the closed box.
    if (std::string(control.className) == "COMBOBOX") r.cy = 12;
    return r;
}

TEST_F(InputDialogsExportsTest, TemplatesHaveTheirControlsWithoutOverlaps)
{
    // required lists style bits that must all be set and absent those that must all be clear.
    // shade tells whether the template has the control 103.
    struct Case {
        const char* name;
        const char* caption;
        int inputId;
        const char* inputClass;
        DWORD required;
        DWORD absent;
        bool buttonsTabStops;
        bool shade;
    };
    // Common to both templates for several lines. They differ in ES_AUTOHSCROLL: without it a
    // multi-line edit wraps its text at the border.
    const DWORD lines = ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL;
    // In the two GETLINES templates the buttons are no tab stops, in keeping with Tab being part
    // of the text there. The templates for sort types 0 and 2 have no CBS_SORT, because that style
    // would put the items in text order.
    const Case cases[] = {
        {"GETSTR", "Enter String", 102, "EDIT", ES_AUTOHSCROLL, ES_PASSWORD | ES_MULTILINE, true, true},
        {"GETPASSWORD", "Enter String", 102, "EDIT", ES_AUTOHSCROLL | ES_PASSWORD, ES_MULTILINE, true, true},
        {"GETLINES", "Enter String", 102, "EDIT", lines | ES_AUTOHSCROLL, ES_PASSWORD, false, false},
        {"GETLINESWRAP", "Enter String", 102, "EDIT", lines, ES_AUTOHSCROLL | ES_PASSWORD, false, false},
        {"DROPDOWN_LIST", "Please Select", 104, "COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, 0, true, true},
        {"DROPDOWN_LISTWIDE", "Please Select", 104, "COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, 0, true, true},
        {"DROPDOWN_LISTNOSORT", "Please Select", 104, "COMBOBOX", CBS_DROPDOWNLIST, CBS_SORT, true, true},
        {"DROPDOWN_LISTWIDENOSORT", "Please Select", 104, "COMBOBOX", CBS_DROPDOWNLIST, CBS_SORT, true, true},
        {"DROPDOWN_LISTINT", "Please Select", 104, "COMBOBOX", CBS_DROPDOWNLIST, CBS_SORT, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, c.name);
        // A missing template ends the whole test here, so the cases after it are not checked.
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, c.caption);
        const DialogItemTemplate* input = item(*t, c.inputId);
        ASSERT_NE(input, nullptr);
        EXPECT_STREQ(input->className, c.inputClass);
        // Compared with the full mask, not just with non-zero, so that one missing bit is enough
        // to fail.
        EXPECT_EQ(input->style & c.required, c.required);
        EXPECT_EQ(input->style & c.absent, 0u);
        if (std::string(c.inputClass) == "COMBOBOX") {
            // The kind of combo box is a number in the two lowest bits, so it is compared as a
            // whole.
            EXPECT_EQ(input->style & 0x3, CBS_DROPDOWNLIST);
        }
        const DialogItemTemplate* ok = item(*t, IDOK);
        const DialogItemTemplate* cancel = item(*t, IDCANCEL);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_STREQ(ok->text, "OK");
        EXPECT_STREQ(cancel->text, "Cancel");
        EXPECT_EQ((ok->style & WS_TABSTOP) != 0, c.buttonsTabStops);
        EXPECT_EQ((cancel->style & WS_TABSTOP) != 0, c.buttonsTabStops);
        // Only the horizontal order is checked here, not that both buttons stand on one line.
        EXPECT_LT(ok->x, cancel->x);                   // OK, then Cancel
        EXPECT_GE(ok->y, input->y + shown(*input).cy);  // below the input
        const DialogItemTemplate* shade = item(*t, 103);
        // The control must be there exactly when the case says so; a shade that turns up in
        // GETLINES fails too.
        EXPECT_EQ(shade != nullptr, c.shade);
        if (shade) {
            EXPECT_STREQ(shade->className, "BorShade");
        }
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItemTemplate a = shown(t->items[i]);
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            // A control may touch the right or lower border of the dialog but not cross it.
            EXPECT_LE(a.x + a.cx, t->cx);
            EXPECT_LE(a.y + a.cy, t->cy);
            // Starting at i + 1 compares each pair once and no control with itself.
            for (int j = i + 1; j < t->itemCount; ++j)
                EXPECT_FALSE(overlaps(a, shown(t->items[j]))) << t->items[i].id << " and " << t->items[j].id;
        }
    }
    const DialogTemplate* narrow = pellam::platform::findDialogTemplate(0, "DROPDOWN_LIST");
    const DialogTemplate* wide = pellam::platform::findDialogTemplate(0, "DROPDOWN_LISTWIDE");
    const DialogTemplate* wideNoSort = pellam::platform::findDialogTemplate(0, "DROPDOWN_LISTWIDENOSORT");
    // Both comparisons below read through these pointers, so a missing template must stop the test
    // first.
    ASSERT_TRUE(narrow && wide && wideNoSort);
    EXPECT_GT(wide->cx, narrow->cx);
    EXPECT_GT(wideNoSort->cx, narrow->cx);
}

}  // namespace
