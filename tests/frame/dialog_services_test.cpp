// Dialog services: modal runs answered by a user script, placement at the pending position or
// centred, centring arithmetic, the 3D look, reading items and list selections, check states and
// the wait cursor.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "frame/dialog_services.h"
#include "frame/module_state.h"
#include "platform/user/builtin_modules.h"
#include "platform/user/cursor_sound.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"

namespace {

using pellam::moduleState;
using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::hasThreeDLook;
using pellam::platform::ScriptResult;

// The item table, serviceProcedure and the reading tests share these ids. They stay clear of IDOK
// (1) and IDCANCEL (2), which serviceProcedure takes as the end of the dialog.
enum : int16_t { kEdit = 101, kList = 102, kCheck = 103, kLabel = 104 };

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The list box has no LBS_SORT, so its indexes follow the order in which a test adds the items.
const DialogItemTemplate kItems[] = {
    {"Label", kLabel, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 4, 40, 8},
    {"", kEdit, "EDIT", kTab | WS_BORDER | ES_AUTOHSCROLL, 4, 14, 80, 12},
    {"", kList, "LISTBOX", kTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 4, 30, 80, 40},
    {"Check", kCheck, "BUTTON", kTab | BS_AUTOCHECKBOX, 90, 14, 40, 10},
    {"OK", IDOK, "BUTTON", kTab | BS_DEFPUSHBUTTON, 90, 30, 40, 14},
    {"Cancel", IDCANCEL, "BUTTON", kTab | BS_PUSHBUTTON, 90, 48, 40, 14},
};

// 150 by 80 dialog units: 300 by 160 pixels of client area.
const DialogTemplate kTemplates[] = {
    {"FramePlace", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 150, 80, "Frame Place", "", 0, kItems,
     static_cast<int16_t>(std::size(kItems)), "dialog_services_test.cpp", 1},
};
// Its address goes to registerResources in each SetUp; static storage keeps that address valid for
// the whole run.
const pellam::platform::ResourceTable kTable = {kTemplates, static_cast<int>(std::size(kTemplates))};

// What the dialog procedure saw at WM_INITDIALOG.
struct Seen {
    // Screen coordinates of the outer frame, read after the dialog has been placed.
    RECT dialog{};
    bool threeD[4] = {};  // edit, list, check box, label
};
// One entry for each WM_INITDIALOG, in order, so a test that runs several dialogs finds the n-th
// run at index n - 1.
std::vector<Seen> g_seen;
// When false, serviceProcedure does not call PlaceDialog and the pending position stays unused.
bool g_placeDialog = true;
bool g_apply3D = true;

// The two flags choose which services are called at WM_INITDIALOG. The outcome goes to g_seen,
// because a modal dialog is gone by the time the test can look at it.
BOOL serviceProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        if (g_apply3D) pellam::Apply3DLook(dialog);
        if (g_placeDialog) pellam::PlaceDialog(dialog);
        // Recorded only after both services have run, so the rectangle and the look flags show
        // what they did.
        Seen seen;
        GetWindowRect(dialog, &seen.dialog);
        // The order must match the one noted at Seen::threeD.
        const int ids[] = {kEdit, kList, kCheck, kLabel};
        for (int i = 0; i < 4; ++i) seen.threeD[i] = hasThreeDLook(GetDlgItem(dialog, ids[i]));
        g_seen.push_back(seen);
        return TRUE;
    }
    case WM_COMMAND:
        // 77 and 66 differ from the button ids and from RunModal's -1, so a test that gets 77
        // knows the value came through EndDialog.
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, wParam == IDOK ? 77 : 66);
        return TRUE;
    default: return FALSE;
    }
}

LRESULT hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

class DialogServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before the test can change the pending position or other module state; TearDown
        // puts it back.
        saved_ = moduleState();
        pellam::platform::registerResources("FRAME_SERVICE_TESTS", &kTable);
        // A class name can be registered only once, while SetUp runs for each test. The static
        // keeps the first result, so a failed registration also fails the later tests.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = hostProcedure;
            wc.lpszClassName = "FrameServiceHost";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        // The origin is away from (0, 0) so that an offset from the parent and an offset from the
        // screen give different places.
        host_ = CreateWindow("FrameServiceHost", "Host", WS_POPUP | WS_VISIBLE, 100, 60, 400, 300, 0, 0, 0, nullptr);
        ASSERT_NE(host_, 0);
        // These are namespace variables and would otherwise carry over from the test before.
        g_seen.clear();
        g_placeDialog = true;
        g_apply3D = true;
    }
    // stopLibrary runs while the state left by the test is still in place. The saved copy goes
    // back last, so nothing that stopLibrary writes there outlasts the test.
    void TearDown() override
    {
        DestroyWindow(host_);
        pellam::platform::unregisterResources("FRAME_SERVICE_TESTS");
        pellam::stopLibrary();
        moduleState() = saved_;
    }

    // Runs the test dialog modally; the script presses OK. Returns RunModal's value.
    int runDialog(HWND parent)
    {
        int result = 0;
        // The template is "FramePlace" in the table, "frameplace" in the RunModal call and
        // "FRAMEPLACE" in the script, so the run also depends on the lookup ignoring case. "click
        // 1" presses IDOK.
        const ScriptResult run = pellam::platform::runScript("expect template FRAMEPLACE\nclick 1\n", [&] {
            result = pellam::RunModal("frameplace", parent, serviceProcedure);
        });
        // Only the first script message is shown, and the empty check keeps front() from being
        // called on an empty vector.
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        return result;
    }

    static RECT rectOf(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }

    HWND host_ = 0;
    pellam::ModuleState saved_;
};

// Where a window of that outer size goes when centred on the 640 by 480 desktop.
POINT centred(int width, int height)
{
    // The division drops half a pixel toward zero: a width of 401 gives (640 - 401) / 2 = 119.
    return {static_cast<int16_t>((640 - width) / 2), static_cast<int16_t>((480 - height) / 2)};
}

TEST_F(DialogServicesTest, RunModalReturnsTheDialogsResult)
{
    EXPECT_EQ(runDialog(host_), 77);
    ASSERT_EQ(g_seen.size(), 1u);
}

TEST_F(DialogServicesTest, RunModalOfAMissingTemplateShowsNothing)
{
    // Starts at 0 so that the expected -1 must have come from RunModal. The script is empty
    // because no dialog is due.
    int result = 0;
    const ScriptResult run = pellam::platform::runScript("", [&] {
        result = pellam::RunModal("NoSuchTemplate", host_, serviceProcedure);
    });
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(DialogServicesTest, PendingPositionPlacesOneDialogAndTheNextIsCentred)
{
    struct Case {
        int16_t x, y;
        bool fromParent;  // false: centred
    };
    // A negative number in either coordinate means centred, so {-1, 50} does not use its 50. Large
    // offsets are not held to the screen: {500, 400} from a host at (100, 60) puts the corner at
    // (600, 460) on the 640 by 480 desktop.
    const Case cases[] = {
        {0, 0, true}, {30, 45, true}, {-1, 50, false}, {50, -1, false}, {-1, -1, false}, {-300, 0, false},
        {500, 400, true},
    };
    const RECT parent = rectOf(host_);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SETDIALOGPOS(" << c.x << ", " << c.y << ")");
        // Cleared for each case, because the checks below take entries 0 and 1 as this case's two
        // runs.
        g_seen.clear();
        pellam::setPendingPosition(c.x, c.y);
        runDialog(host_);
        // Both coordinates are used up by the one dialog, even when it was centred: {50, -1} must
        // not leave its 50 behind.
        EXPECT_EQ(moduleState().pendingX, -1);
        EXPECT_EQ(moduleState().pendingY, -1);
        // No position is set before this second run, so it has to be centred.
        runDialog(host_);
        ASSERT_EQ(g_seen.size(), 2u);
        const RECT first = g_seen[0].dialog;
        // Measured, not taken from the template: the outer size adds caption and frame to the 300
        // by 160 client area.
        const int width = first.right - first.left, height = first.bottom - first.top;
        const POINT centre = centred(width, height);
        if (c.fromParent) {
            EXPECT_EQ(first.left, parent.left + c.x);
            EXPECT_EQ(first.top, parent.top + c.y);
        } else {
            EXPECT_EQ(first.left, centre.x);
            EXPECT_EQ(first.top, centre.y);
        }
        EXPECT_EQ(g_seen[1].dialog.left, centre.x);
        EXPECT_EQ(g_seen[1].dialog.top, centre.y);
        // Placement moves the dialog and keeps its size.
        EXPECT_EQ(g_seen[1].dialog.right - g_seen[1].dialog.left, width);
        EXPECT_EQ(g_seen[1].dialog.bottom - g_seen[1].dialog.top, height);
    }
}

TEST_F(DialogServicesTest, ADialogThatCentresItselfLeavesThePendingPosition)
{
    pellam::setPendingPosition(12, 34);
    // The procedure now skips PlaceDialog, which is what uses up the pending position, so (12, 34)
    // must survive the first run. The second run takes it and lands at (112, 94).
    g_placeDialog = false;
    runDialog(host_);
    EXPECT_EQ(moduleState().pendingX, 12);
    EXPECT_EQ(moduleState().pendingY, 34);
    g_placeDialog = true;
    runDialog(host_);
    ASSERT_EQ(g_seen.size(), 2u);
    const RECT parent = rectOf(host_);
    EXPECT_EQ(g_seen[1].dialog.left, parent.left + 12);
    EXPECT_EQ(g_seen[1].dialog.top, parent.top + 34);
}

TEST_F(DialogServicesTest, WithoutAParentThePendingOffsetCountsFromTheScreen)
{
    pellam::setPendingPosition(10, 20);
    // host_ still exists at (100, 60), but with parent 0 the corner must be (10, 20) and not (110,
    // 80).
    runDialog(0);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].dialog.left, 10);
    EXPECT_EQ(g_seen[0].dialog.top, 20);
}

TEST_F(DialogServicesTest, CentringRoundsTowardZero)
{
    struct Case {
        int width, height;
        int16_t left, top;
    };
    // Windows larger than the desktop show the rounding: for width 643, (640 - 643) / 2 is -1,
    // where rounding down would give -2. For 641 the half pixel disappears and the result is 0.
    const Case cases[] = {
        {400, 200, 120, 140}, {401, 201, 119, 139}, {640, 480, 0, 0}, {641, 481, 0, 0},
        {643, 483, -1, -1},   {700, 500, -30, -10}, {701, 501, -30, -10}, {1, 1, 319, 239},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // None of the cases expects (5, 7), so a call that does not move the window fails the
        // check.
        const HWND window = CreateWindow("FrameServiceHost", "", WS_POPUP, 5, 7, c.width, c.height, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        pellam::CentreOnScreen(window);
        const RECT rect = rectOf(window);
        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.top, c.top);
        EXPECT_EQ(rect.right - rect.left, c.width);
        EXPECT_EQ(rect.bottom - rect.top, c.height);
        DestroyWindow(window);
    }
}

TEST_F(DialogServicesTest, CentringABadWindowDoesNothing)
{
    // The bystander and the desktop are watched in case a bad handle makes the call move some
    // other window.
    const HWND bystander = CreateWindow("FrameServiceHost", "", WS_POPUP, 5, 7, 100, 50, 0, 0, 0, nullptr);
    ASSERT_NE(bystander, 0);
    const RECT desktopBefore = rectOf(GetDesktopWindow());
    pellam::CentreOnScreen(0);
    pellam::CentreOnScreen(0x7FFF);
    const RECT rect = rectOf(bystander);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 7);
    EXPECT_EQ(rect.right - rect.left, 100);
    const RECT desktopAfter = rectOf(GetDesktopWindow());
    EXPECT_EQ(desktopAfter.left, desktopBefore.left);
    EXPECT_EQ(desktopAfter.top, desktopBefore.top);
    EXPECT_EQ(desktopAfter.right, desktopBefore.right);
    DestroyWindow(bystander);
}

TEST_F(DialogServicesTest, ThreeDLookOnlyAfterRegistration)
{
    runDialog(host_);
    pellam::registerThreeDLook();
    runDialog(host_);
    // Registration stays in force for the third run; only the procedure's Apply3DLook call is left
    // out. The look must then be missing, since registering alone does not give it to a dialog.
    g_apply3D = false;
    runDialog(host_);
    ASSERT_EQ(g_seen.size(), 3u);
    for (bool look : g_seen[0].threeD) EXPECT_FALSE(look);
    for (bool look : g_seen[1].threeD) EXPECT_TRUE(look);  // edits, lists, buttons and text statics
    for (bool look : g_seen[2].threeD) EXPECT_FALSE(look);
}

TEST_F(DialogServicesTest, SystemLookOnGivesEveryDialogTheLookUntilUnload)
{
    // Without PLSET3D there is no CTL3DV2 to ask.
    pellam::System3DLook(true);
    EXPECT_FALSE(Ctl3dEnabled());
    // With the procedure's own call off, a look seen in this test can come only from System3DLook.
    g_apply3D = false;
    runDialog(host_);

    // registerThreeDLook makes one registration and System3DLook(true) a second.
    // System3DLook(false) ends only the second, and stopLibrary ends what is left.
    pellam::registerThreeDLook();
    pellam::System3DLook(true);
    runDialog(host_);
    pellam::System3DLook(false);
    EXPECT_TRUE(Ctl3dEnabled());  // PLSET3D's own registration stays
    pellam::stopLibrary();
    EXPECT_FALSE(Ctl3dEnabled());
    runDialog(host_);

    ASSERT_EQ(g_seen.size(), 3u);
    for (bool look : g_seen[0].threeD) EXPECT_FALSE(look);
    for (bool look : g_seen[1].threeD) EXPECT_TRUE(look);
    for (bool look : g_seen[2].threeD) EXPECT_FALSE(look);
}

TEST_F(DialogServicesTest, SystemLookOffEndsTheRegistrationItAdded)
{
    // The registrations go 1, 2, 1 through these three calls.
    pellam::registerThreeDLook();
    pellam::System3DLook(true);
    pellam::System3DLook(false);
    // One registration (PLSET3D's) is left: ending it ends the look.
    Ctl3dUnregister(moduleState().instance);
    // Had System3DLook(false) left its registration behind, the look would still be enabled here.
    EXPECT_FALSE(Ctl3dEnabled());
    // With the look not enabled, System3DLook(true) registers nothing.
    pellam::System3DLook(true);
    EXPECT_FALSE(Ctl3dEnabled());
}

// The reading and check services on a dialog made without a modal loop.
class DialogReadingTest : public DialogServicesTest {
protected:
    // The base part comes first: it makes the parent window, registers the template and sets
    // g_placeDialog to true, which is then turned off here.
    void SetUp() override
    {
        DialogServicesTest::SetUp();
        g_placeDialog = false;
        // The dialog is modeless, so the test sends messages to its items directly and needs no
        // script. WM_INITDIALOG still reaches serviceProcedure.
        dialog_ = CreateDialogParam(0, "FramePlace", host_, serviceProcedure, 0);
        ASSERT_NE(dialog_, 0);
    }
    // The dialog goes before its parent window and before the template is unregistered.
    void TearDown() override
    {
        DestroyWindow(dialog_);
        DialogServicesTest::TearDown();
    }

    void addItem(const std::string& text)
    {
        SendDlgItemMessage(dialog_, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    HWND dialog_ = 0;
};

TEST_F(DialogReadingTest, ItemTextArrivesUpTo1023Characters)
{
    // 1023 and 1024 lie on either side of the limit: the first comes back whole, the second loses
    // one character.
    const std::string cases[] = {"", "abc", std::string(1023, 'x'), std::string(1024, 'y'), std::string(1500, 'z')};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.size());
        SetDlgItemText(dialog_, kEdit, text.c_str());
        const pellam::Str read = pellam::ReadItemText(dialog_, kEdit);
        EXPECT_EQ(std::string(read.text()), text.substr(0, 1023));
    }
    EXPECT_STREQ(pellam::ReadItemText(dialog_, kLabel).text(), "Label");
    // An id without an item reads as empty text, the same as an empty item.
    EXPECT_STREQ(pellam::ReadItemText(dialog_, 999).text(), "");
}

TEST_F(DialogReadingTest, ListSelectionGivesIndexAndText)
{
    pellam::ListSelection none = pellam::ReadListSelection(dialog_, kList);
    EXPECT_EQ(none.index, -1);
    EXPECT_STREQ(none.text.text(), "");

    addItem("alpha");
    addItem("beta");
    addItem("gamma");
    SendDlgItemMessage(dialog_, kList, LB_SETCURSEL, 1, 0);
    pellam::ListSelection beta = pellam::ReadListSelection(dialog_, kList);
    EXPECT_EQ(beta.index, 1);
    EXPECT_STREQ(beta.text.text(), "beta");

    // Index -1 clears the selection while the three items stay, so this differs from the empty
    // list above.
    SendDlgItemMessage(dialog_, kList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    none = pellam::ReadListSelection(dialog_, kList);
    EXPECT_EQ(none.index, -1);
    EXPECT_STREQ(none.text.text(), "");

    const pellam::ListSelection missing = pellam::ReadListSelection(dialog_, 999);
    EXPECT_EQ(missing.index, -1);
    EXPECT_STREQ(missing.text.text(), "");
}

TEST_F(DialogReadingTest, ALongListItemIsCutTo1023Characters)
{
    // The limit falls just after the "b", at 1022 + 1 characters. A cut one place off would lose
    // the "b" or let the "c" through.
    const std::string longItem = std::string(1022, 'a') + "bcdefgh";  // 1029 characters
    addItem(longItem);
    SendDlgItemMessage(dialog_, kList, LB_SETCURSEL, 0, 0);
    const pellam::ListSelection selection = pellam::ReadListSelection(dialog_, kList);
    EXPECT_EQ(selection.index, 0);
    EXPECT_EQ(std::string(selection.text.text()), longItem.substr(0, 1023));
}

TEST_F(DialogReadingTest, CheckStatesGoThroughTheButtonMessages)
{
    EXPECT_EQ(pellam::GetCheck(dialog_, kCheck), 0);
    pellam::SetCheck(dialog_, kCheck, 1);
    EXPECT_EQ(pellam::GetCheck(dialog_, kCheck), 1);
    // Asking the system as well shows that SetCheck changed the button itself; GetCheck alone
    // would only show that the two services agree.
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 1u);
    pellam::SetCheck(dialog_, kCheck, 0);
    EXPECT_EQ(pellam::GetCheck(dialog_, kCheck), 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 0u);
}

TEST(WaitCursorTest, WaitCursorShowsAndTheCursorBeforeComesBack)
{
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    const HCURSOR cross = LoadCursor(0, IDC_CROSS);
    // Starting from the cross, and not the usual arrow, tells restoring the earlier cursor apart
    // from setting a default one.
    SetCursor(cross);
    pellam::WaitCursorOn();
    EXPECT_EQ(pellam::platform::currentCursor(), wait);
    pellam::WaitCursorOff();
    EXPECT_EQ(pellam::platform::currentCursor(), cross);

    // Twice on: off still restores the cursor from before the first.
    pellam::WaitCursorOn();
    // The second call must not take the wait cursor for the one to restore.
    pellam::WaitCursorOn();
    pellam::WaitCursorOff();
    EXPECT_EQ(pellam::platform::currentCursor(), cross);

    // Off without on leaves the cursor alone.
    pellam::WaitCursorOff();
    EXPECT_EQ(pellam::platform::currentCursor(), cross);
    // The cursor is shared state, so the arrow is set for whatever runs next.
    SetCursor(arrow);
}

}  // namespace
