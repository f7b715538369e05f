// The common dialogs refuse what they cannot run, and CommDlgExtendedError tells why (0 after
// Cancel and after a dialog the platform ended); the colour dialog's custom part and its flags.
#include <gtest/gtest.h>

#include "platform/commdlg/commdlg.h"
#include "platform/headless/script_api.h"

namespace {

// Calls the file, colour and font dialogs with structures they must refuse, and under scripts that
// cancel, type or click, then looks at the result and at CommDlgExtendedError. That error is state
// left by the latest dialog call, so it is read before another dialog runs, and a cancelled dialog
// has to report 0 even after refused ones. The refused calls run without a script, so they must be
// turned down before a dialog waits for input. Elsewhere runScript makes the call and feeds the
// modal dialog from the script text.
TEST(CommDlgErrors, RefusedCallsNameTheirReason)
{
    char file[16] = "";
    LOGFONT font{};
    COLORREF custom[16] = {};
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and get the shared buffers as
        // arguments.
        BOOL (*call)(char*, LOGFONT*, COLORREF*);
        DWORD error;
    };
    // Each structure is meant to fail on one point only, so the fields checked before it have to
    // be valid. The hook case, for example, sets the size and the file buffer, or another error
    // could come first.
    const Case cases[] = {
        {"open: 16-bit size only", [](char* f, LOGFONT*, COLORREF*) {
             OPENFILENAME ofn{};
             // The host's own sizeof is refused; the accepted value is kOpenFileNameSize, which
             // the following cases use.
             ofn.lStructSize = sizeof(OPENFILENAME);
             ofn.lpstrFile = f;
             ofn.nMaxFile = 16;
             return GetOpenFileName(&ofn);
         }, CDERR_STRUCTSIZE},
        {"open: a hook", [](char* f, LOGFONT*, COLORREF*) {
             OPENFILENAME ofn{};
             ofn.lStructSize = kOpenFileNameSize;
             ofn.lpstrFile = f;
             ofn.nMaxFile = 16;
             ofn.Flags = OFN_ENABLEHOOK;
             return GetOpenFileName(&ofn);
         }, CDERR_NOHOOK},
        {"open: no file buffer", [](char*, LOGFONT*, COLORREF*) {
             OPENFILENAME ofn{};
             ofn.lStructSize = kOpenFileNameSize;
             return GetOpenFileName(&ofn);
         }, CDERR_INITIALIZATION},
        {"open: a null structure", [](char*, LOGFONT*, COLORREF*) { return GetOpenFileName(nullptr); },
         CDERR_STRUCTSIZE},
        {"colour: no custom colours", [](char*, LOGFONT*, COLORREF*) {
             CHOOSECOLOR cc{};
             cc.lStructSize = kChooseColorSize;
             return ChooseColor(&cc);
         }, CDERR_INITIALIZATION},
        {"colour: a template", [](char*, LOGFONT*, COLORREF* c) {
             CHOOSECOLOR cc{};
             cc.lStructSize = kChooseColorSize;
             cc.lpCustColors = c;
             cc.Flags = CC_ENABLETEMPLATE;
             return ChooseColor(&cc);
         }, CDERR_NOTEMPLATE},
        {"font: no LOGFONT", [](char*, LOGFONT*, COLORREF*) {
             CHOOSEFONT cf{};
             cf.lStructSize = kChooseFontSize;
             return ChooseFont(&cf);
         }, CDERR_INITIALIZATION},
        {"font: sizes the wrong way round", [](char*, LOGFONT* f, COLORREF*) {
             CHOOSEFONT cf{};
             cf.lStructSize = kChooseFontSize;
             cf.lpLogFont = f;
             cf.Flags = CF_LIMITSIZE;
             // A lower limit of 20 above an upper limit of 10 leaves no size to choose.
             // CF_LIMITSIZE is set so that the limits count.
             cf.nSizeMin = 20;
             cf.nSizeMax = 10;
             return ChooseFont(&cf);
         }, CFERR_MAXLESSTHANMIN},
        {"font: an owner that is no window", [](char*, LOGFONT* f, COLORREF*) {
             CHOOSEFONT cf{};
             cf.lStructSize = kChooseFontSize;
             cf.lpLogFont = f;
             cf.hwndOwner = 9999;
             return ChooseFont(&cf);
         }, CDERR_DIALOGFAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(file, &font, custom), FALSE);
        EXPECT_EQ(CommDlgExtendedError(), c.error);
    }
}

TEST(CommDlgErrors, CancelAndRunningOutReportNoError)
{
    COLORREF custom[16] = {};
    CHOOSECOLOR cc{};
    cc.lStructSize = kChooseColorSize;
    cc.lpCustColors = custom;
    // A marker value: still finding 7 after Escape shows that cancelling does not write a colour
    // back.
    cc.rgbResult = 7;
    BOOL chosen = TRUE;
    auto run = pellam::platform::runScript("key Escape\n", [&] { chosen = ChooseColor(&cc); });
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(chosen, FALSE);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(cc.rgbResult, 7u);

    testing::internal::CaptureStderr();
    // With an empty script the input runs out while the dialog is open, and the platform ends it
    // with FALSE and no error. Standard error is captured around the run to keep its output out of
    // the test log.
    run = pellam::platform::runScript("", [&] { chosen = ChooseColor(&cc); });
    testing::internal::GetCapturedStderr();
    // Running out of input is remembered beyond the run, so it is cleared before later tests open
    // dialogs.
    pellam::platform::resetInputExhausted();
    EXPECT_EQ(chosen, FALSE);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST(ChooseColorDialog, FullOpenShowsTheCustomPartUnlessPrevented)
{
    COLORREF custom[16] = {};
    struct Case {
        DWORD flags;
        const char* script;
    };
    // With CC_FULLOPEN, 706 and 712 are visible at once and 719 is disabled. With no flags 719 is
    // enabled, and clicking it brings up 708. When both flags are set, CC_PREVENTFULLOPEN wins:
    // 706 stays hidden and 719 cannot be clicked. Each script ends with Escape so that the modal
    // call returns.
    const Case cases[] = {
        {CC_FULLOPEN, "expect visible 706\nexpect visible 712\nexpect disabled 719\nkey Escape\n"},
        {0, "expect hidden 706\nexpect enabled 719\nclick 719\nexpect visible 708\nkey Escape\n"},
        {CC_FULLOPEN | CC_PREVENTFULLOPEN, "expect hidden 706\nexpect disabled 719\nkey Escape\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CHOOSECOLOR cc{};
        cc.lStructSize = kChooseColorSize;
        cc.lpCustColors = custom;
        cc.Flags = c.flags;
        auto run = pellam::platform::runScript(c.script, [&] { ChooseColor(&cc); });
        // The list of messages may be empty, and front() on an empty list is undefined, so that is
        // checked first.
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    }
}

TEST(CommDlgErrors, OpenFileBufferTooSmall)
{
    // Room for three characters and the terminating NUL, while long-name.txt alone has 13
    // characters.
    char file[4] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = kOpenFileNameSize;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    BOOL chosen = TRUE;
    auto run = pellam::platform::runScript("type \"C:\\\\long-name.txt\"\nkey Enter\n",
                                           [&] { chosen = GetOpenFileName(&ofn); });
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(chosen, FALSE);
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // The refused name must not be copied in part: the buffer still holds the empty string it
    // started with.
    EXPECT_STREQ(file, "");
}

}  // namespace
