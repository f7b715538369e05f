// The built-in modules CTL3DV2.DLL and BWCC.DLL: loading without a file, their entries by name
// and ordinal, registration, the 3D look of a dialog's controls and the automatic look.
#include "platform/user/builtin_modules.h"

#include "platform/win_user.h"
#include "platform/user/window_inspect.h"
#include "tests/platform/module_test_fixture.h"

namespace {

using pellam::platform::applyAutoThreeDLook;
using pellam::platform::hasThreeDLook;
using pellam::platform::moduleCounts;
using pellam::platform::moduleLoadCount;

using RegisterProc = BOOL (*)(HINSTANCE);
using EnabledProc = BOOL (*)();
using SubclassProc = BOOL (*)(HWND, DWORD);
using VersionProc = DWORD (*)();

constexpr HINSTANCE kApp = 0x0777;

LPCSTR ordinal(uintptr_t n)
{
    return reinterpret_cast<LPCSTR>(n);
}

// A top-level window with one control of each kind, standing for a dialog.
struct Controls {
    HWND dialog = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 300, 200, 0, 0, 0, nullptr);
    HWND button = child("BUTTON", BS_PUSHBUTTON, 1);
    HWND check = child("BUTTON", BS_AUTOCHECKBOX, 2);
    HWND edit = child("EDIT", ES_LEFT, 3);
    HWND list = child("LISTBOX", LBS_NOTIFY, 4);
    HWND combo = child("COMBOBOX", CBS_DROPDOWNLIST, 5);
    HWND text = child("STATIC", SS_LEFT, 6);
    HWND frame = child("STATIC", SS_BLACKFRAME, 7);
    HWND icon = child("STATIC", SS_ICON, 8);
    HWND scroll = child("SCROLLBAR", SBS_VERT, 9);
    HWND borButton = child("BorBtn", BS_PUSHBUTTON, 10);

    HWND child(const char* className, DWORD style, int id)
    {
        return CreateWindow(className, "x", WS_CHILD | WS_VISIBLE | style, 0, 0, 40, 20, dialog,
                            static_cast<HMENU>(id), 0, nullptr);
    }
    ~Controls() { DestroyWindow(dialog); }
};

class BuiltinModuleTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        setenv("PELLAM_LIBPATH", root_.c_str(), 1);  // no file of either module anywhere
    }

    HINSTANCE loadCtl3d()
    {
        const HINSTANCE module = load("CTL3DV2.DLL");
        EXPECT_GT(module, 32);
        enabled = reinterpret_cast<EnabledProc>(GetProcAddress(module, ordinal(5)));
        subclass = reinterpret_cast<SubclassProc>(GetProcAddress(module, ordinal(21)));
        registerApp = reinterpret_cast<RegisterProc>(GetProcAddress(module, "Ctl3dRegister"));
        unregisterApp = reinterpret_cast<RegisterProc>(GetProcAddress(module, "Ctl3dUnregister"));
        autoSubclass = reinterpret_cast<RegisterProc>(GetProcAddress(module, "Ctl3dAutoSubclass"));
        EXPECT_TRUE(enabled && subclass && registerApp && unregisterApp && autoSubclass);
        return module;
    }

    EnabledProc enabled = nullptr;
    SubclassProc subclass = nullptr;
    RegisterProc registerApp = nullptr, unregisterApp = nullptr, autoSubclass = nullptr;
};

TEST_F(BuiltinModuleTest, LoadWithoutAFileByAnyFormOfTheName)
{
    const HINSTANCE ctl3d = load("CTL3DV2.DLL");
    ASSERT_GT(ctl3d, 32);
    for (const char* name : {"ctl3dv2", "C:\\WINDOWS\\SYSTEM\\CTL3DV2.DLL", "Ctl3dV2.Dll"}) EXPECT_EQ(load(name), ctl3d);
    EXPECT_EQ(moduleLoadCount(ctl3d), 4);
    EXPECT_EQ(GetModuleHandle("CTL3DV2"), ctl3d);
    EXPECT_FALSE(fileName(ctl3d).empty());
    const HINSTANCE bwcc = load("BWCC.DLL");
    ASSERT_GT(bwcc, 32);
    EXPECT_NE(bwcc, ctl3d);
    for (int i = 0; i < 4; ++i) FreeLibrary(ctl3d);
    EXPECT_EQ(GetModuleHandle("CTL3DV2"), 0);
    EXPECT_EQ(moduleCounts("CTL3DV2").loads, 1);
    EXPECT_EQ(moduleCounts("CTL3DV2").unloads, 1);
}

TEST_F(BuiltinModuleTest, AbsenceSetting)
{
    setenv("PELLAM_NO_CTL3D", "1", 1);
    EXPECT_EQ(load("CTL3DV2.DLL"), 2);
    EXPECT_GT(load("BWCC.DLL"), 32);
    setenv("PELLAM_NO_CTL3D", "0", 1);
    EXPECT_GT(load("CTL3DV2.DLL"), 32);
}

TEST_F(BuiltinModuleTest, RegistrationTurnsTheLookOn)
{
    const HINSTANCE module = loadCtl3d();
    ASSERT_TRUE(enabled);
    EXPECT_EQ(GetProcAddress(module, "Ctl3dEnabled"), reinterpret_cast<FARPROC>(enabled));
    EXPECT_EQ(GetProcAddress(module, "Ctl3dSubclassDlgEx"), reinterpret_cast<FARPROC>(subclass));
    EXPECT_EQ(GetProcAddress(module, ordinal(6)), nullptr);
    EXPECT_EQ(GetProcAddress(module, "Ctl3dNoSuchEntry"), nullptr);
    EXPECT_FALSE(enabled());
    EXPECT_TRUE(registerApp(kApp));
    EXPECT_TRUE(enabled());
    EXPECT_TRUE(unregisterApp(kApp));
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(unregisterApp(kApp));
    EXPECT_FALSE(autoSubclass(kApp)) << "only a registered instance";
}

TEST_F(BuiltinModuleTest, SubclassDlgExGivesTheControlsTheLook)
{
    loadCtl3d();
    ASSERT_TRUE(subclass);
    Controls c;
    EXPECT_FALSE(subclass(c.dialog, CTL3D_ALL)) << "nothing registered";
    EXPECT_FALSE(hasThreeDLook(c.button));

    ASSERT_TRUE(registerApp(kApp));
    EXPECT_TRUE(subclass(c.dialog, CTL3D_ALL));
    const struct {
        HWND window;
        bool look;
        const char* what;
    } expected[] = {
        {c.dialog, true, "dialog"},   {c.button, true, "button"},    {c.check, true, "check box"},
        {c.edit, true, "edit"},       {c.list, true, "list box"},    {c.combo, true, "combo box"},
        {c.text, true, "text"},       {c.frame, true, "frame"},      {c.icon, false, "icon"},
        {c.scroll, false, "scroll bar"}, {c.borButton, false, "BWCC button"},
    };
    for (const auto& e : expected) EXPECT_EQ(hasThreeDLook(e.window), e.look) << e.what;

    // The controls still work through the look.
    SetWindowText(c.edit, "typed");
    char buffer[16] = {};
    GetWindowText(c.edit, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "typed");
    EXPECT_EQ(SendMessage(c.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item")), 0);

    // Twice is harmless, and the look ends with the window.
    EXPECT_TRUE(subclass(c.dialog, CTL3D_ALL));
    const HWND edit = c.edit;
    DestroyWindow(edit);
    EXPECT_FALSE(hasThreeDLook(edit));
    EXPECT_FALSE(subclass(0, CTL3D_ALL));
    unregisterApp(kApp);
}

TEST_F(BuiltinModuleTest, TheMaskChoosesTheControls)
{
    loadCtl3d();
    ASSERT_TRUE(registerApp(kApp));
    Controls c;
    EXPECT_TRUE(subclass(c.dialog, CTL3D_EDITS | CTL3D_STATICFRAMES | CTL3D_NODLGWINDOW));
    EXPECT_TRUE(hasThreeDLook(c.edit));
    EXPECT_TRUE(hasThreeDLook(c.frame));
    EXPECT_FALSE(hasThreeDLook(c.dialog));
    EXPECT_FALSE(hasThreeDLook(c.button));
    EXPECT_FALSE(hasThreeDLook(c.text));
    EXPECT_FALSE(hasThreeDLook(c.list));
    unregisterApp(kApp);
}

TEST_F(BuiltinModuleTest, AutoSubclassLooksEveryNewDialog)
{
    const HINSTANCE module = loadCtl3d();
    {
        Controls before;
        applyAutoThreeDLook(before.dialog);
        EXPECT_FALSE(hasThreeDLook(before.button)) << "not before Ctl3dAutoSubclass";
    }
    ASSERT_TRUE(registerApp(kApp));
    ASSERT_TRUE(autoSubclass(kApp));
    {
        Controls c;
        applyAutoThreeDLook(c.dialog);
        EXPECT_TRUE(hasThreeDLook(c.button));
        EXPECT_TRUE(hasThreeDLook(c.dialog));
    }
    // The last free ends registrations and the automatic look.
    FreeLibrary(module);
    EXPECT_FALSE(Ctl3dEnabled());
    Controls after;
    applyAutoThreeDLook(after.dialog);
    EXPECT_FALSE(hasThreeDLook(after.button));
}

BOOL CALLBACK quietDialog(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(BuiltinModuleTest, ATemplateDialogWorksAsBeforeWithTheLook)
{
    loadCtl3d();
    ASSERT_TRUE(registerApp(kApp));
    const HWND dialog = CreateDialogParam(0, "EDITDLG", 0, quietDialog, 0);
    ASSERT_NE(dialog, 0);
    const LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    EXPECT_TRUE(subclass(dialog, CTL3D_ALL));
    EXPECT_TRUE(hasThreeDLook(dialog));
    for (HWND control : pellam::platform::childWindows(dialog)) EXPECT_TRUE(hasThreeDLook(control));
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), defId);
    EXPECT_TRUE(pellam::platform::isDialogWindow(dialog));
    SetDlgItemText(dialog, IDOK, "Fine");
    char text[16] = {};
    GetDlgItemText(dialog, IDOK, text, sizeof text);
    EXPECT_STREQ(text, "Fine");
    const int windows = pellam::platform::windowCount();
    DestroyWindow(dialog);
    EXPECT_LT(pellam::platform::windowCount(), windows);
    EXPECT_FALSE(hasThreeDLook(dialog));
    unregisterApp(kApp);
}

TEST_F(BuiltinModuleTest, BwccVersion)
{
    const HINSTANCE module = load("BWCC.DLL");
    ASSERT_GT(module, 32);
    auto version = reinterpret_cast<VersionProc>(GetProcAddress(module, "BWCCGetVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 0x0200u);
    EXPECT_EQ(GetProcAddress(module, "BWCCNoSuchEntry"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "Ctl3dRegister"), nullptr);
}

}  // namespace
