// The user script's steps played against a dialog of real controls: input through the queue,
// expectations that pass and fail, script errors, running out, and nested dialogs.
#include "script_test_dialogs.h"

#include <algorithm>

namespace {

using namespace script_test;
using pellam::platform::ScriptResult;

// Each test plays a short step script against ScriptMain, mostly through play(), and judges it by
// up to three records: the returned ScriptResult, the log that the dialog procedures fill, and the
// captured stderr text. The log and the message queue outlive a single dialog. The fixture resets
// them once per test, so a test that plays several scripts must drain or clear between them
// whatever it goes on to check. The session tests install scripts directly and compare presenter
// addresses. The hook tests record what leaves the queue in globals that they reset before
// playing.
bool hasNotice(const std::vector<Notice>& notices, const Notice& wanted)
{
    return std::find(notices.begin(), notices.end(), wanted) != notices.end();
}

// Scripts that pass, each with the dialog's result it leads to.
TEST_F(ScriptDialogTest, PassingScriptsLeadToTheirResults)
{
    // The script has to close the dialog itself. One that merely ran out would be cancelled and
    // counted as failed, even where IDCANCEL is the expected result.
    struct Case {
        const char* name;
        const char* script;
        int result;
    };
    // Focus starts in edit 101, so typing needs no click first. In the editing case "abcd" loses
    // its last letter to Backspace, then Home and Delete take the first, leaving "bc". A bare "key
    // H" types a small h, and only Shift gives the capital, hence "hI7". In list 104 the ctrl
    // click adds "c" to "a" and becomes the anchor, so the shift click on "d" selects "c" to "d"
    // and drops "a". The result 50 comes from mainProcedure's answer to LBN_DBLCLK.
    const Case cases[] = {
        {"type and Enter",
         "expect dialog \"Script Test\"\nexpect template \"SCRIPTMAIN\"\ntype \"Ada\"\n"
         "expect text 101 \"Ada\"\nkey Enter\n", IDOK},
        {"keys edit the text", "type \"abcd\"\nkey Backspace\nkey Home\nkey Delete\nexpect text 101 \"bc\"\nkey Escape\n", IDCANCEL},
        {"Tab moves on", "key Tab\ntype \"pw\"\nexpect text 102 \"pw\"\nexpect text 101 \"\"\nclick 2\n", IDCANCEL},
        {"Shift+Tab moves back", "key Tab\nkey Shift+Tab\ntype \"x\"\nexpect text 101 \"x\"\nclick IDOK\n", IDOK},
        {"letter keys type", "key H\nkey Shift+I\nkey 7\nexpect text 101 \"hI7\"\nclick 1\n", IDOK},
        {"select by text and index", "select 103 \"Item 02\"\nexpect selected 103 \"Item 02\"\n"
         "select 103 #4\nexpect selected 103 #4\nexpect selected 103 \"Item 04\"\nclick 1\n", IDOK},
        {"select scrolls to an item out of view", "select 103 \"Item 27\"\nexpect selected 103 \"Item 27\"\n"
         "select 103 #0\nexpect selected 103 \"Item 00\"\nclick 1\n", IDOK},
        {"keys move in a list", "select 103 #3\nkey Down\nkey Down\nexpect selected 103 \"Item 05\"\n"
         "key Home\nexpect selected 103 #0\nkey End\nexpect selected 103 #29\nclick 1\n", IDOK},
        {"a double click in the list", "dblclick 103 \"Item 07\"\n", 50},
        {"extended selection with ctrl and shift", "select 104 \"a\"\nselect 104 \"c\" ctrl\n"
         "expect selected 104 \"a\" \"c\"\nselect 104 \"d\" shift\nexpect selected 104 \"c\" \"d\"\nclick 1\n", IDOK},
        {"combo box", "expect items 105 \"Red\" \"Green\" \"Blue\"\nexpect selected 105\n"
         "select 105 \"Green\"\nexpect selected 105 \"Green\"\nexpect text 105 \"Green\"\n"
         "select 105 #2\nexpect text 105 \"Blue\"\nclick 1\n", IDOK},
        {"Alt+Down and F4 open the combo box", "select 105 \"Red\"\nkey Alt+Down\nkey Down\nkey Enter\n"
         "expect text 105 \"Green\"\nkey F4\nkey Down\nkey Enter\nexpect selected 105 \"Blue\"\nclick 1\n", IDOK},
        {"check boxes", "expect unchecked 106\ncheck 106 on\nexpect checked 106\ncheck 106 on\n"
         "expect checked 106\ncheck 106 off\nexpect unchecked 106\nclick 1\n", IDOK},
        {"radio buttons", "check 108 on\nexpect checked 108\ncheck 109 on\nexpect checked 109\n"
         "expect unchecked 108\nclick 1\n", IDOK},
        {"states", "expect visible 101\nexpect hidden 110\nexpect enabled 101\nexpect disabled 111\n"
         "expect enabled 110\nexpect visible 111\nclick 1\n", IDOK},
        {"a dump between steps", "dump\nclick 2\n", IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so messages left over when one dialog closed have
        // to be removed here, or the next dialog would receive them.
        window_test::drainQueue();
        dialogLog() = {};
        int result = 0;
        const ScriptResult run = play(c.script, &result);
        // front() on an empty vector is undefined, so the message is read only when there is one.
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        EXPECT_EQ(run.stepsLeft, 0);
        EXPECT_EQ(result, c.result);
        // A result of IDCANCEL alone can't tell a click on Cancel from a dialog cancelled because
        // the input ran out. The missing text rules out the second.
        EXPECT_EQ(stderrText.find("no more input"), std::string::npos) << stderrText;
    }
}

// Each failure: the one line written (which names the script line), and the dialog cancelled
// because the script stops giving input.
TEST_F(ScriptDialogTest, FailuresNameTheLineAndWhatWasThere)
{
    // The message is the complete text without its line end, and it is compared exactly.
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"expect dialog \"Other\"", "script line 1: expect dialog: expected \"Other\", found dialog \"Script Test\" (template ScriptMain)"},
        {"expect template OTHER", "script line 1: expect template: expected template OTHER, found dialog \"Script Test\" (template ScriptMain)"},
        {"type \"abc\"\nexpect text 101 \"abd\"", "script line 2: expect text 101: expected \"abd\", found \"abc\""},
        {"expect items 104 \"a\" \"b\"", "script line 1: expect items 104: expected \"a\" \"b\", found \"a\" \"b\" \"c\" \"d\""},
        {"expect items 105", "script line 1: expect items 105: expected (none), found \"Red\" \"Green\" \"Blue\""},
        {"select 103 #1\nexpect selected 103 \"Item 02\"", "script line 2: expect selected 103: expected \"Item 02\", found #1 \"Item 01\""},
        {"expect selected 103 #1", "script line 1: expect selected 103: expected #1, found (none)"},
        {"\n\nexpect checked 106", "script line 3: expect checked 106: expected checked, found unchecked"},
        {"expect unchecked 101", "script line 1: expect unchecked 101: the control is an edit control, not a check box or radio button"},
        {"expect visible 110", "script line 1: expect visible 110: expected visible, found hidden"},
        {"expect enabled 111", "script line 1: expect enabled 111: expected enabled, found disabled"},
        {"expect hidden 101", "script line 1: expect hidden 101: expected hidden, found visible"},
        {"click 999", "script line 1: click 999: there is no such control in dialog \"Script Test\" (template ScriptMain)"},
        {"click 110", "script line 1: click 110: the control is hidden"},
        {"click 111", "script line 1: click 111: the control is disabled"},
        {"select 103 \"Item 99\"", "script line 1: select 103: there is no item \"Item 99\""},
        {"select 103 #30", "script line 1: select 103: there is no item #30"},
        {"select 103 \"item 02\"", "script line 1: select 103: there is no item \"item 02\""},  // case counts
        {"select 105 \"green\"", "script line 1: select 105: there is no item \"green\""},
        {"select 101 #0", "script line 1: select 101: the control is an edit control, not a list or combo box"},
        {"dblclick 105 \"Red\"", "script line 1: dblclick 105: an item of a drop-down list is selected with select, not double-clicked"},
        {"check 107 on", "script line 1: check 107: still unchecked after a click"},
        {"check 108 on\ncheck 108 off", "script line 2: check 108: a radio button is unchecked by checking another of its group"},
        {"check 1 on", "script line 1: check 1: the control is a button, not a check box or radio button"},
        {"expect items 101", "script line 1: expect items 101: the control is an edit control, not a list or combo box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        window_test::drainQueue();
        int result = 0;
        // The added click on OK is the probe: if the script went on after the failure, the dialog
        // would end with IDOK instead of IDCANCEL.
        const ScriptResult run = play(std::string(c.script) + "\nclick 1\n", &result);
        EXPECT_TRUE(run.failed);
        // This must stop the test rather than just report, since front() below needs at least one
        // message.
        ASSERT_GE(run.messages.size(), 1u);
        EXPECT_EQ(run.messages.front(), c.message);
        // The line end is part of the search, so the message has to finish its line on stderr with
        // nothing after it.
        EXPECT_NE(stderrText.find(std::string(c.message) + "\n"), std::string::npos) << stderrText;
        // The script stopped: OK was never clicked, the dialog was cancelled.
        EXPECT_EQ(result, IDCANCEL);
        // The failing step counts as used up and only the added click is left. With "type",
        // "expect text" and "click 1", the second step fails and one of the three remains.
        EXPECT_EQ(run.stepsLeft, 1);
    }
}

// For a password edit the failure gives lengths in place of texts: 6 for the typed "sesame" and 10
// for the expected "opensesame".
TEST_F(ScriptDialogTest, APasswordNeverAppearsInAFailure)
{
    const ScriptResult run = play("key Tab\ntype \"sesame\"\nexpect text 102 \"opensesame\"\n");
    ASSERT_TRUE(run.failed);
    EXPECT_EQ(run.messages.front(), "script line 3: expect text 102: the password edit holds other text (6 characters, 10 expected)");
    // Both quoted texts would end in sesame", so this one search covers the expected text as well
    // as the typed one. The next search looks for the typed text by its opening quote.
    EXPECT_EQ(stderrText.find("sesame\""), std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find("\"sesame"), std::string::npos) << stderrText;
}

TEST_F(ScriptDialogTest, AScriptWithErrorsRunsNoStep)
{
    // Zero is neither IDOK nor IDCANCEL, so a dialog that never ran could not pass for a cancelled
    // one.
    int result = 0;
    const ScriptResult run = play("type \"abc\"\nclik 1\nclick 1\n", &result);
    EXPECT_TRUE(run.failed);
    ASSERT_GE(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], "script line 2: unknown step \"clik\"");
    EXPECT_EQ(result, IDCANCEL);
    // The wanted notice leaves both modifier flags at false, so it matches only a change made with
    // Ctrl and Shift up. Its absence means little unless typing does send EN_CHANGE, which the
    // second run confirms.
    EXPECT_FALSE(hasNotice(dialogLog().notices, {kName, EN_CHANGE}));
    // The same typing in a good script does reach the edit.
    dialogLog() = {};
    // Here the run itself is only a means: it has to succeed so that the notice checked next comes
    // from a script that was really played.
    EXPECT_FALSE(play("type \"abc\"\nclick 1\n", &result).failed);
    EXPECT_TRUE(hasNotice(dialogLog().notices, {kName, EN_CHANGE}));
}

// All steps ran, so stepsLeft is 0 and the run still fails. What fails it is the dialog left
// waiting, not a step.
TEST_F(ScriptDialogTest, RunningOutWhileADialogWaitsFailsAndCancels)
{
    int result = 0;
    const ScriptResult run = play("type \"abc\"\n", &result);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(run.stepsLeft, 0);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], "no more input while dialog \"Script Test\" (template ScriptMain) waits");
    EXPECT_NE(stderrText.find("no more input while dialog \"Script Test\" (template ScriptMain) waits\n"),
              std::string::npos) << stderrText;
    // This state is read outside the ScriptResult and remains after the run, which is why the
    // fixture resets it both before and after each test.
    EXPECT_TRUE(pellam::platform::inputExhausted());
}

// The first click closes the only dialog with IDOK, so a good dialog result does not make a good
// run. The three steps left share one message, which names the first of them and counts the other
// two.
TEST_F(ScriptDialogTest, StepsThatNeverRunFailTheRun)
{
    int result = 0;
    const ScriptResult run = play("click 1\nexpect dialog \"Later\"\nclick 1\nclick 2\n", &result);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.stepsLeft, 3);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], "script line 2: expect dialog and the 2 steps after it never ran: no dialog waited for input");
}

TEST_F(ScriptDialogTest, StepsCarryOnAcrossDialogsInOrder)
{
    // play() shows a single dialog, so this test calls runScript itself with a body that shows two
    // in a row. The second closes with IDOK because Enter presses the default button.
    const ScriptResult run = pellam::platform::runScript(
        "expect dialog \"Script Test\"\nclick 1\nexpect dialog \"Script Test\"\ntype \"second\"\nkey Enter\n", [] {
            EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDOK);
            EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDOK);
        });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
}

// The nested dialog runs twice. The first time it is typed into and closed with Enter, the second
// time it is closed with Escape at once. The empty text expected in edit 101 in between shows that
// "inner" did not go to the outer dialog.
TEST_F(ScriptDialogTest, ANestedDialogTakesTheStepsWhileItRuns)
{
    int result = 0;
    const ScriptResult run = play(
        "click 112\n"
        "expect dialog \"Nested\"\nexpect template scriptnested\n"
        "type \"inner\"\nkey Enter\n"
        "expect dialog \"Script Test\"\nexpect text 101 \"\"\n"
        "click 112\nkey Escape\n"
        "click 1\n", &result);
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(result, IDOK);
    // Each nested run overwrites the log, so these values belong to the second one: cancelled,
    // with an empty edit. The first run's IDOK and "inner" are gone by now.
    EXPECT_EQ(dialogLog().nestedResult, IDCANCEL);
    EXPECT_EQ(dialogLog().nestedText, "");
}

TEST_F(ScriptDialogTest, ANestedDialogTypedIntoKeepsItsText)
{
    // Both dialogs have controls 1 and 2, and a step goes to the dialog running at that moment. So
    // "click 1" presses the nested OK, and "click 2" presses Cancel in the outer dialog.
    const ScriptResult run = play("click 112\ntype \"inner\"\nclick 1\nclick 2\n");
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(dialogLog().nestedResult, IDOK);
    EXPECT_EQ(dialogLog().nestedText, "inner");
}

// A check whose click opens a dialog is over with the click: the steps after it answer the new
// dialog, and the check's own verification does not look for its control there.
TEST_F(ScriptDialogTest, ACheckThatOpensADialogHandsOnToIt)
{
    // The flag has to be set after SetUp, which clears the log, and before play(), which leaves
    // the log alone.
    dialogLog().boldOpensNested = true;
    int result = 0;
    // The nested dialog runs inside the handling of BN_CLICKED, so the outer dialog gets no
    // further steps until Enter has closed it. The state of the check box is then tested by a step
    // of its own.
    const ScriptResult run = play("check 106 on\nexpect dialog \"Nested\"\ntype \"yes\"\nkey Enter\n"
                                  "expect dialog \"Script Test\"\nexpect checked 106\nclick 1\n", &result);
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialogLog().nestedText, "yes");
}

// Held keys are seen through GetKeyState while the click is handled, and in the MK_ flags.
TEST_F(ScriptDialogTest, HeldKeysAreDownDuringTheClickOnly)
{
    const ScriptResult run = play("select 104 \"b\"\nselect 104 \"d\" ctrl\nselect 104 \"a\" shift\nclick 1\n");
    ASSERT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    std::vector<Notice> changes;
    // Only selection changes of list 104 are kept, since the log also holds the notices of the
    // other controls and the click on OK.
    for (const Notice& n : dialogLog().notices)
        if (n.id == kMulti && n.code == LBN_SELCHANGE) changes.push_back(n);
    // The two flags are Ctrl and then Shift. The second entry has Ctrl only and the third Shift
    // only, so Ctrl must be up again before the next step clicks.
    const std::vector<Notice> expected = {
        {kMulti, LBN_SELCHANGE, false, false},
        {kMulti, LBN_SELCHANGE, true, false},
        {kMulti, LBN_SELCHANGE, false, true},
    };
    EXPECT_EQ(changes, expected);
    // A negative key state means the key is down. After the run neither modifier may be left held
    // for later input.
    EXPECT_FALSE(GetKeyState(VK_CONTROL) < 0);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);
}

TEST_F(ScriptDialogTest, ACheckThatIsAlreadySetClicksNothing)
{
    // The box starts unchecked, so "off" has nothing to do, the first "on" clicks, and the second
    // finds the box checked. A needless click would toggle an auto check box away from the wanted
    // state.
    const ScriptResult run = play("check 106 off\ncheck 106 on\ncheck 106 on\nclick 1\n");
    ASSERT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    // std::count compares whole notices, so this counts clicks made with neither Ctrl nor Shift
    // held.
    const auto clicks = std::count(dialogLog().notices.begin(), dialogLog().notices.end(),
                                   Notice{kBold, BN_CLICKED});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptDialogTest, ComboSelectionSendsTheNotificationsOfAMouseChoice)
{
    const ScriptResult run = play("select 105 \"Blue\"\nclick 1\n");
    ASSERT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    std::vector<int> codes;
    // Focus notices are left out because they tell of the focus moving to and from the combo box,
    // not of the choice.
    for (const Notice& n : dialogLog().notices)
        if (n.id == kCombo && n.code != CBN_SETFOCUS && n.code != CBN_KILLFOCUS) codes.push_back(n.code);
    // The vectors are compared in order: the choice is accepted and the list closed before
    // CBN_SELCHANGE arrives.
    const std::vector<int> expected = {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
    EXPECT_EQ(codes, expected);
}

// The scripted input passes through the message-filter hooks, as a person's would.
LRESULT g_hookKeys = 0;
// A hook is a plain function with no room for test data, so the count is kept in a global.
LRESULT countingHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // A negative code must be passed on without being looked at. Only presses are counted, not
    // releases or characters, so a key or click step adds exactly one.
    if (code >= 0 && msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_LBUTTONDOWN))
        ++g_hookKeys;
    // The next hook's answer is returned unchanged, so counting a message does not also filter it
    // out.
    return CallNextHookEx(0, code, wParam, lParam);
}

TEST_F(ScriptDialogTest, HooksSeeScriptedInput)
{
    g_hookKeys = 0;
    // The hook must be in place before the script plays and is removed before the checks, so that
    // it sees this run and no other.
    const HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, countingHook, 0, GetCurrentTask());
    const ScriptResult run = play("key Down\nclick 106\nkey Enter\n");
    UnhookWindowsHookEx(hook);
    EXPECT_FALSE(run.failed);
    // One each for the Down key, the button press on 106 and the Enter key.
    EXPECT_EQ(g_hookKeys, 3);
}

TEST_F(ScriptDialogTest, TheSessionReportsWhileItRunsAndPutsThePresenterBack)
{
    // The address is kept because the test is about identity: the very same presenter has to come
    // back.
    pellam::platform::Presenter* before = &pellam::platform::currentPresenter();
    {
        testing::internal::CaptureStderr();
        // The dialog is titled "Script Test", so the expectation of "X" is bound to fail, and the
        // dialog shown below is cancelled for it.
        pellam::platform::ScriptSession session = pellam::platform::installScript("expect dialog \"X\"\n");
        EXPECT_NE(&pellam::platform::currentPresenter(), before);
        EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDCANCEL);
        EXPECT_TRUE(session.failed());
        // The free functions have to agree with the session while it is still alive, before any
        // finish().
        EXPECT_TRUE(pellam::platform::scriptFailed());
        ASSERT_FALSE(pellam::platform::scriptMessages().empty());
        EXPECT_EQ(pellam::platform::scriptMessages().front(), session.messages().front());
        // The text is thrown away, but the capture has to be ended: googletest allows only one
        // capture of stderr at a time.
        testing::internal::GetCapturedStderr();
    }
    // No finish() was called here. Leaving the block destroyed the session, and that alone
    // restored the presenter.
    EXPECT_EQ(&pellam::platform::currentPresenter(), before);
}

TEST_F(ScriptDialogTest, SessionsNestAndMayEndInAnyOrder)
{
    pellam::platform::Presenter* before = &pellam::platform::currentPresenter();
    testing::internal::CaptureStderr();
    // This click would end a dialog with IDOK. Both dialogs below end with IDCANCEL, which shows
    // that the session installed on top supplied the input.
    pellam::platform::ScriptSession outer = pellam::platform::installScript("click 1\n");
    pellam::platform::Presenter* outerPresenter = &pellam::platform::currentPresenter();
    {
        pellam::platform::ScriptSession inner = pellam::platform::installScript("click 2\n");
        EXPECT_NE(&pellam::platform::currentPresenter(), outerPresenter);
        EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDCANCEL);
        EXPECT_FALSE(inner.finish().failed);
        // finish() restores the outer presenter at once, without waiting for the inner session to
        // be destroyed.
        EXPECT_EQ(&pellam::platform::currentPresenter(), outerPresenter);
    }
    pellam::platform::ScriptSession last = pellam::platform::installScript("click 2\n");
    pellam::platform::Presenter* lastPresenter = &pellam::platform::currentPresenter();
    // Ending the outer one first leaves the last one installed, and ending that one brings
    // back what was there before both.
    const ScriptResult outerRun = outer.finish();
    EXPECT_TRUE(outerRun.failed);  // its step never ran
    ASSERT_EQ(outerRun.messages.size(), 1u);
    EXPECT_EQ(outerRun.messages[0], "script line 1: click 1 never ran: no dialog waited for input");
    EXPECT_EQ(&pellam::platform::currentPresenter(), lastPresenter);
    EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDCANCEL);
    EXPECT_FALSE(last.finish().failed);
    // The session below the last one has already ended, so its presenter must be skipped and the
    // first one restored.
    EXPECT_EQ(&pellam::platform::currentPresenter(), before);
    testing::internal::GetCapturedStderr();
}


// Input messages as the message-filter hook sees them come out of the queue.
struct Input {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Input&) const = default;
};
// Filled by recordingHook in the order of arrival and emptied before each case.
std::vector<Input> g_inputs;

LRESULT recordingHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // The first range takes in key presses, releases and characters together with their Alt
    // (WM_SYS...) forms. The second starts just above WM_MOUSEMOVE, so mouse moves are not
    // recorded.
    if (code >= 0 && msg != nullptr &&
        ((msg->message >= WM_KEYDOWN && msg->message <= WM_SYSCHAR) ||
         (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_LBUTTONDBLCLK) || msg->message == WM_VSCROLL))
        g_inputs.push_back({msg->message, msg->wParam, msg->lParam});
    return CallNextHookEx(0, code, wParam, lParam);
}

constexpr LPARAM kDown = 1;
// The low word is the repeat count, 1 in all four constants. A release also carries the bits for
// "was down before" and "is going up". The scan code bits stay 0.
constexpr LPARAM kUp = 1 | KF_PREVDOWN_BIT | KF_UP_BIT;
// Alt combinations arrive as WM_SYSKEY messages with the Alt bit set, here even for the Alt key
// itself.
constexpr LPARAM kAltDown = kDown | KF_ALTDOWN_BIT;
constexpr LPARAM kAltUp = kUp | KF_ALTDOWN_BIT;

// The bold check box is 100 by 20 pixels; the first row of a list is 16 pixels high.
const LPARAM kBoldCentre = MAKELPARAM(50, 10);

TEST_F(ScriptDialogTest, EachStepPostsThePersonsMessages)
{
    struct Case {
        const char* step;
        std::vector<Input> inputs;
    };
    // A modifier goes down first and up last, and its MK_ flag is on both button messages, while
    // MK_LBUTTON is gone on release. "type" posts characters only, whereas "key" posts the press,
    // any character, and the release. Clicks go to the middle: list 104 is 120 pixels wide, so x
    // is 60, and "b" is row 1, so y is 16 + 8 = 24. Item 20 becomes the top row after scrolling,
    // so its y is 8.
    const Case cases[] = {
        {"key Space", {{WM_KEYDOWN, VK_SPACE, kDown}, {WM_CHAR, ' ', kDown}, {WM_KEYUP, VK_SPACE, kUp}}},
        {"key Backspace", {{WM_KEYDOWN, VK_BACK, kDown}, {WM_CHAR, 8, kDown}, {WM_KEYUP, VK_BACK, kUp}}},
        {"key a", {{WM_KEYDOWN, 'A', kDown}, {WM_CHAR, 'a', kDown}, {WM_KEYUP, 'A', kUp}}},
        {"key Shift+A", {{WM_KEYDOWN, VK_SHIFT, kDown}, {WM_KEYDOWN, 'A', kDown}, {WM_CHAR, 'A', kDown},
                         {WM_KEYUP, 'A', kUp}, {WM_KEYUP, VK_SHIFT, kUp}}},
        {"key Ctrl+Home", {{WM_KEYDOWN, VK_CONTROL, kDown}, {WM_KEYDOWN, VK_HOME, kDown},
                           {WM_KEYUP, VK_HOME, kUp}, {WM_KEYUP, VK_CONTROL, kUp}}},
        {"key Alt+Down", {{WM_SYSKEYDOWN, VK_MENU, kAltDown}, {WM_SYSKEYDOWN, VK_DOWN, kAltDown},
                          {WM_SYSKEYUP, VK_DOWN, kAltUp}, {WM_SYSKEYUP, VK_MENU, kAltUp}}},
        {"key Delete", {{WM_KEYDOWN, VK_DELETE, kDown}, {WM_KEYUP, VK_DELETE, kUp}}},
        {"type \"a B\"", {{WM_CHAR, 'a', kDown}, {WM_CHAR, ' ', kDown}, {WM_CHAR, 'B', kDown}}},
        {"click 106", {{WM_LBUTTONDOWN, MK_LBUTTON, kBoldCentre}, {WM_LBUTTONUP, 0, kBoldCentre}}},
        {"dblclick 106", {{WM_LBUTTONDOWN, MK_LBUTTON, kBoldCentre}, {WM_LBUTTONUP, 0, kBoldCentre},
                          {WM_LBUTTONDBLCLK, MK_LBUTTON, kBoldCentre}, {WM_LBUTTONUP, 0, kBoldCentre}}},
        {"select 104 \"b\" ctrl", {{WM_KEYDOWN, VK_CONTROL, kDown},
                                   {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(60, 24)},
                                   {WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(60, 24)},
                                   {WM_KEYUP, VK_CONTROL, kUp}}},
        {"select 104 #0 shift", {{WM_KEYDOWN, VK_SHIFT, kDown},
                                 {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(60, 8)},
                                 {WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(60, 8)},
                                 {WM_KEYUP, VK_SHIFT, kUp}}},
        // Out of view: the list is scrolled to show it first, then clicked in its top row.
        {"select 103 #20", {{WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(20, 0)}, {WM_VSCROLL, SB_ENDSCROLL, 0},
                            {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 8)},
                            {WM_LBUTTONUP, 0, MAKELPARAM(80, 8)}}},
    };
    // One hook serves all the cases, so the list of inputs has to be emptied for each of them.
    const HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, recordingHook, 0, GetCurrentTask());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        window_test::drainQueue();
        g_inputs.clear();
        // The dump must add no input of its own, or it would show up in the comparison. The click
        // on Cancel closes the dialog so that the script doesn't run out while it waits.
        const ScriptResult run = play(std::string(c.step) + "\ndump\nclick 2\n");
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        // What the last step (click 2) posted is not part of the case.
        ASSERT_GE(g_inputs.size(), 2u);
        // The closing click is exactly one press and one release.
        g_inputs.resize(g_inputs.size() - 2);
        EXPECT_EQ(g_inputs, c.inputs);
    }
    UnhookWindowsHookEx(hook);
}


// A host's own message loop asks the presenter too: a script that has run out ends it with
// WM_QUIT, which by itself fails nothing.
TEST_F(ScriptDialogTest, AHostLoopEndsQuietlyWhenTheScriptIsDone)
{
    pellam::platform::ScriptSession session = pellam::platform::installScript("click 1\n");
    EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, script_test::mainProcedure, 0), IDOK);
    MSG msg{};
    // GetMessage returns FALSE only for WM_QUIT. Without that message the call would go on
    // waiting, as nothing else is due in the queue.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    // The single step was played and no dialog was left waiting, so neither reason for a failure
    // applies, unlike in the test where a dialog still waits.
    const pellam::platform::ScriptResult run = session.finish();
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
}

}  // namespace
