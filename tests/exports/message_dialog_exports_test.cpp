// The message dialogs: SHOWMSGINFO on a freshly loaded libpellam.so, answered by user scripts
// in-process, and the layout of the eight message templates the library registers.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fresh_library.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::ScriptResult;

class MessageDialogExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(showMsgInfo, "SHOWMSGINFO");
        bind(showAboutDialog, "SHOWABOUTDIALOG");
        bind(setDialogPos, "SETDIALOGPOS");
    }

    // Shows the dialog while `script` answers it; the run must succeed.
    int16_t show(const std::string& script, HWND parent, const char* caption, const char* message,
                 const char* templateName, ScriptResult* result = nullptr)
    {
        int16_t outcome = -1;
        ScriptResult run = pellam::platform::runScript(
            script, [&] { outcome = showMsgInfo(parent, caption, message, templateName); });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        if (result) *result = run;
        return outcome;
    }

    decltype(&::SHOWMSGINFO) showMsgInfo = nullptr;
    decltype(&::SHOWABOUTDIALOG) showAboutDialog = nullptr;
    decltype(&::SETDIALOGPOS) setDialogPos = nullptr;
};

// The dialog's screen rectangle from the first line of a dump:
// dialog NAME "caption" at X,Y size WxH
RECT dumpedFrame(const std::string& dump)
{
    RECT r{};
    const size_t at = dump.find(" at ");
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_NE(at, std::string::npos) << dump;
    if (at == std::string::npos) return r;
    EXPECT_EQ(std::sscanf(dump.c_str() + at, " at %d,%d size %dx%d", &x, &y, &w, &h), 4) << dump;
    r.left = x;
    r.top = y;
    r.right = x + w;
    r.bottom = y + h;
    return r;
}

const char* const kTemplates[] = {"MSGINFO",     "MSGINFO_CENTER",     "MSGATTENTION", "MSGATTENTION_CENTER",
                                  "MSGOKCANCEL", "MSGOKCANCEL_CENTER", "VIEWLINES",    "VIEWLINESWRAP"};

TEST_F(MessageDialogExportsTest, OutcomeOfOkAndCancel)
{
    struct Case {
        const char* templateName;
        const char* script;
        int16_t result;
    };
    const Case cases[] = {
        {"MSGOKCANCEL", "expect template \"MSGOKCANCEL\"\nclick 1\n", 1},
        {"MSGOKCANCEL", "key Enter\n", 1},
        {"MSGOKCANCEL", "key Escape\n", 0},
        {"MSGOKCANCEL", "click 2\n", 0},
        {"MSGOKCANCEL_CENTER", "click 2\n", 0},
        {"MSGINFO", "key Enter\n", 1},
        {"MSGINFO", "key Escape\n", 0},  // no Cancel button, Escape still cancels
        {"MSGINFO_CENTER", "click 1\n", 1},
        {"MSGATTENTION", "key Escape\n", 0},
        {"MSGATTENTION_CENTER", "key Enter\n", 1},
        {"VIEWLINES", "key Enter\n", 1},
        {"VIEWLINESWRAP", "key Escape\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + ": " + c.script);
        EXPECT_EQ(show(c.script, 0, "Title", "Text", c.templateName), c.result);
    }
}

// A dialog that cannot be shown is never an OK: not before any dialog, not after an OK.
TEST_F(MessageDialogExportsTest, MissingTemplateShowsNothingAndGivesCancel)
{
    EXPECT_EQ(show("", 0, "Title", "Text", "NOSUCHTEMPLATE"), 0);
    EXPECT_EQ(show("key Escape\n", 0, "Title", "Text", "MSGOKCANCEL"), 0);
    EXPECT_EQ(show("", 0, "Title", "Text", "NOSUCHTEMPLATE"), 0);
    EXPECT_EQ(show("", 0, "Title", "Text", ""), 0);
    EXPECT_EQ(show("click 1\n", 0, "Title", "Text", "MSGINFO"), 1);
    EXPECT_EQ(show("", 0, "Title", "Text", "NOSUCHTEMPLATE"), 0);
}

TEST_F(MessageDialogExportsTest, CaptionReplacesTheDefaultAndMessageGoesToControl101)
{
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        const std::string script = std::string("expect template \"") + name +
                                   "\"\nexpect dialog \"Disk Full\"\n"
                                   "expect text 101 \"No room left on drive C:\"\nkey Enter\n";
        EXPECT_EQ(show(script, 0, "Disk Full", "No room left on drive C:", name), 1);
    }
}

TEST_F(MessageDialogExportsTest, TemplateNameIgnoresCase)
{
    EXPECT_EQ(show("expect template \"MSGOKCANCEL\"\nexpect dialog \"Ask\"\nkey Escape\n", 0, "Ask", "Sure?",
                   "MSGOKCancel"),
              0);
    EXPECT_EQ(show("expect template \"VIEWLINES\"\nkey Enter\n", 0, "View", "a", "viewlines"), 1);
}

TEST_F(MessageDialogExportsTest, EmptyCaptionAndEmptyMessage)
{
    // The texts of an earlier call do not linger.
    EXPECT_EQ(show("key Enter\n", 0, "Old caption", "Old message", "MSGINFO"), 1);
    ScriptResult run;
    EXPECT_EQ(show("expect dialog \"\"\nexpect text 101 \"\"\ndump\nkey Escape\n", 0, "", "", "MSGOKCANCEL", &run),
              0);
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0].rfind("dialog MSGOKCANCEL \"\" at ", 0), 0u) << run.dumps[0];
    EXPECT_EQ(show("expect dialog \"\"\nexpect text 101 \"\"\nkey Enter\n", 0, "", "", "VIEWLINESWRAP"), 1);
}

TEST_F(MessageDialogExportsTest, MultiLineMessageInTheViewer)
{
    for (const char* name : {"VIEWLINES", "VIEWLINESWRAP"}) {
        SCOPED_TRACE(name);
        ScriptResult run;
        EXPECT_EQ(show("dump\nkey Enter\n", 0, "Lines", "first line\r\nsecond line", name, &run), 1);
        ASSERT_EQ(run.dumps.size(), 1u);
        EXPECT_NE(run.dumps[0].find("id 101 EDIT"), std::string::npos) << run.dumps[0];
        EXPECT_NE(run.dumps[0].find("\"first line\\x0D\\x0Asecond line\""), std::string::npos) << run.dumps[0];
    }
}

TEST_F(MessageDialogExportsTest, PendingPositionPlacesTheDialogOnceRelativeToItsParent)
{
    const HWND parent = CreateWindow("STATIC", "Host", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(parent, 0);
    RECT parentRect{};
    GetWindowRect(parent, &parentRect);

    EXPECT_EQ(setDialogPos(10, 20), 20);
    ScriptResult placed;
    EXPECT_EQ(show("dump\nkey Enter\n", parent, "Placed", "Here", "MSGINFO", &placed), 1);
    ASSERT_EQ(placed.dumps.size(), 1u);
    const RECT first = dumpedFrame(placed.dumps[0]);
    EXPECT_EQ(first.left, parentRect.left + 10);
    EXPECT_EQ(first.top, parentRect.top + 20);

    // The position was used up: the next dialog is centred on the screen.
    ScriptResult centred;
    EXPECT_EQ(show("dump\nkey Enter\n", parent, "Centred", "Here", "MSGINFO", &centred), 1);
    ASSERT_EQ(centred.dumps.size(), 1u);
    const RECT second = dumpedFrame(centred.dumps[0]);
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    EXPECT_EQ(second.left, (screen.right - (second.right - second.left)) / 2);
    EXPECT_EQ(second.top, (screen.bottom - (second.bottom - second.top)) / 2);

    // The parent is usable again afterwards.
    EXPECT_TRUE(IsWindowEnabled(parent));
    DestroyWindow(parent);
}

TEST_F(MessageDialogExportsTest, DialogProcedureIgnoresOtherMessages)
{
    const HWND window = CreateWindow("STATIC", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    EXPECT_EQ(showAboutDialog(window, WM_COMMAND, 904, 0), 0);  // the picture, not a button of ours
    EXPECT_EQ(showAboutDialog(window, WM_SETTEXT, 0, 0), 0);
    DestroyWindow(window);
}

// Templates, as the library registers them.

const DialogItemTemplate* firstItem(const DialogTemplate& t, int id)
{
    for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == id) return &t.items[i];
    return nullptr;
}

TEST_F(MessageDialogExportsTest, TemplatesHaveTheirControls)
{
    struct Case {
        const char* name;
        const char* caption;
        int pictureId;  // 0: none
        const char* pictureText;
        bool centredText;
        bool cancel;
    };
    const Case cases[] = {
        {"MSGINFO", "Warning", 904, "info", false, false},
        {"MSGINFO_CENTER", "Warning", 904, "info", true, false},
        {"MSGATTENTION", "Warning", 903, "attention", false, false},
        {"MSGATTENTION_CENTER", "Warning", 903, "attention", true, false},
        {"MSGOKCANCEL", "Warning", 904, "info", false, true},
        {"MSGOKCANCEL_CENTER", "Warning", 904, "info", false, true},
        {"VIEWLINES", "Enter String", 0, "", false, false},
        {"VIEWLINESWRAP", "Enter String", 0, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, c.caption);
        EXPECT_TRUE(t->style & WS_CAPTION);

        const DialogItemTemplate* ok = firstItem(*t, IDOK);
        ASSERT_NE(ok, nullptr);
        EXPECT_STREQ(ok->text, "OK");
        EXPECT_EQ(ok->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        const DialogItemTemplate* cancel = firstItem(*t, IDCANCEL);
        EXPECT_EQ(cancel != nullptr, c.cancel);
        if (cancel) {
            EXPECT_STREQ(cancel->text, "Cancel");
            EXPECT_EQ(cancel->style & BS_TYPEMASK, BS_PUSHBUTTON);
        }

        const DialogItemTemplate* text = firstItem(*t, 101);
        ASSERT_NE(text, nullptr);
        if (c.pictureId == 0) {
            EXPECT_STREQ(text->className, "EDIT");
            const DWORD viewer = ES_MULTILINE | ES_READONLY | WS_VSCROLL;
            EXPECT_EQ(text->style & viewer, viewer);
            EXPECT_EQ((text->style & ES_AUTOHSCROLL) != 0, std::string(c.name) == "VIEWLINES");
            EXPECT_EQ(firstItem(*t, 904), nullptr);
            EXPECT_EQ(firstItem(*t, 903), nullptr);
            continue;
        }
        EXPECT_STREQ(text->className, "STATIC");
        EXPECT_EQ(text->style & 0x0F, c.centredText ? SS_CENTER : SS_LEFT);

        // The picture is the first control with its id, so GetDlgItem finds it, not the frame.
        const DialogItemTemplate* picture = firstItem(*t, c.pictureId);
        ASSERT_NE(picture, nullptr);
        EXPECT_STREQ(picture->className, "BorBtn");
        EXPECT_TRUE(picture->style & BBS_BITMAP);
        EXPECT_STREQ(picture->text, c.pictureText);
        EXPECT_FALSE(picture->style & WS_TABSTOP);
        EXPECT_LE(picture->x + picture->cx, text->x);  // the text beside the picture

        int frames = 0;
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItemTemplate& item = t->items[i];
            if (!isGroupBox(item)) continue;
            ++frames;
            EXPECT_EQ(item.id, 904);
            EXPECT_TRUE(inside(*picture, item));
            EXPECT_TRUE(inside(*text, item));
            EXPECT_LE(item.y + item.cy, ok->y);  // buttons below the frame
        }
        EXPECT_EQ(frames, 1);
    }
}

TEST_F(MessageDialogExportsTest, TemplateLayoutsDoNotOverlap)
{
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, name);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItemTemplate& a = t->items[i];
            SCOPED_TRACE("item " + std::to_string(i) + " id " + std::to_string(a.id));
            expectInsideOnCells(*t, a);
            if (std::string(a.className) == "BUTTON" && (a.style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
                EXPECT_GE(a.cy, 12);  // room for a line of text in a push button
            }
            for (int j = i + 1; j < t->itemCount; ++j) {
                const DialogItemTemplate& b = t->items[j];
                SCOPED_TRACE("with item " + std::to_string(j) + " id " + std::to_string(b.id));
                if (isGroupBox(a) || isGroupBox(b)) {
                    // A frame holds a control wholly or not at all.
                    const DialogItemTemplate& box = isGroupBox(a) ? a : b;
                    const DialogItemTemplate& other = isGroupBox(a) ? b : a;
                    EXPECT_TRUE(inside(other, box) || !overlaps(other, box));
                } else {
                    EXPECT_FALSE(overlaps(a, b));
                }
            }
        }
    }
}

}  // namespace
