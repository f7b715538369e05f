// The utility exports on a freshly loaded library: loading and freeing libraries (and where the
// loader looks), the debug switch around window disabling, the directories, appending to a file
// with its message boxes, and the clipboard round trip.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "fresh_library.h"
#include "platform/user/clipboard.h"
#include "platform/kernel/global_memory.h"
#include "platform/headless/script_api.h"
#include "platform/kernel/module_loader.h"
#include "tests/support/file_bytes.h"
#include "platform/win_user.h"

namespace fs = std::filesystem;

namespace {

class UtilityExportsTest : public FreshLibraryTest {
protected:

    void bindExports() override
    {
        bind(plLoadLibrary, "PLLOADLIBRARY");
        bind(plFreeLibrary, "PLFREELIBRARY");
        bind(plDebug, "PLDEBUG");
        bind(plDisableWindow, "PLDISABLEWINDOW");
        bind(plEnableWindow, "PLENABLEWINDOW");
        bind(plPrivDir, "PLPRIVDIR");
        bind(plSetDirectories, "PLSETDIRECTORIES");
        bind(plAppend, "PLAPPEND");
        bind(plCopyToClipboard, "PLCOPYTOCLIPBOARD");
    }

    void SetUp() override
    {
        FreshLibraryTest::SetUp();
        for (const char* name : {"PELLAM_LIBPATH", "PELLAM_NO_CTL3D"})
            if (const char* value = std::getenv(name)) saved_[name] = value;
        unsetenv("PELLAM_NO_CTL3D");
        std::string pattern = (fs::temp_directory_path() / "pellam-utility-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = fs::canonical(pattern).string();
        cwd_ = fs::current_path().string();
        pellam::platform::resetClipboard();
        pellam::platform::resetModuleCounts();
        blocksBefore_ = pellam::platform::globalBlockCount();
    }

    void TearDown() override
    {
        pellam::platform::resetClipboard();
        EXPECT_EQ(pellam::platform::globalBlockCount(), blocksBefore_) << "global memory left behind";
        if (window_) DestroyWindow(window_);
        fs::current_path(cwd_);
        for (const char* name : {"PELLAM_LIBPATH", "PELLAM_NO_CTL3D"}) {
            auto it = saved_.find(name);
            if (it != saved_.end()) setenv(name, it->second.c_str(), 1);
            else unsetenv(name);
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        FreshLibraryTest::TearDown();
    }

    HWND hostWindow()
    {
        if (!window_) window_ = CreateWindow("STATIC", "Host", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
        return window_;
    }

    std::string makeDirectory(const std::string& name)
    {
        std::string dir = root_ + "/" + name;
        fs::create_directories(dir);
        return dir;
    }


    decltype(&::PLLOADLIBRARY) plLoadLibrary = nullptr;
    decltype(&::PLFREELIBRARY) plFreeLibrary = nullptr;
    decltype(&::PLDEBUG) plDebug = nullptr;
    decltype(&::PLDISABLEWINDOW) plDisableWindow = nullptr;
    decltype(&::PLENABLEWINDOW) plEnableWindow = nullptr;
    decltype(&::PLPRIVDIR) plPrivDir = nullptr;
    decltype(&::PLSETDIRECTORIES) plSetDirectories = nullptr;
    decltype(&::PLAPPEND) plAppend = nullptr;
    decltype(&::PLCOPYTOCLIPBOARD) plCopyToClipboard = nullptr;

    std::string root_;

private:
    std::map<std::string, std::string> saved_;
    std::string cwd_;
    HWND window_ = 0;
    int blocksBefore_ = 0;
};

// A library that loads gives 1 and its handle; freeing it drops the reference.
TEST_F(UtilityExportsTest, LoadAndFreeLibrary)
{
    int16_t module = 0;
    EXPECT_EQ(plLoadLibrary("CTL3DV2.DLL", &module), 1);
    EXPECT_GT(static_cast<uint16_t>(module), 32);
    EXPECT_EQ(pellam::platform::moduleLoadCount(static_cast<HINSTANCE>(module)), 1);
    int16_t again = 0;
    EXPECT_EQ(plLoadLibrary("ctl3dv2", &again), 1);
    EXPECT_EQ(again, module);
    EXPECT_EQ(pellam::platform::moduleLoadCount(static_cast<HINSTANCE>(module)), 2);
    plFreeLibrary(module);
    plFreeLibrary(module);
    EXPECT_EQ(pellam::platform::moduleLoadCount(static_cast<HINSTANCE>(module)), 0);
    EXPECT_EQ(pellam::platform::moduleCounts("CTL3DV2").unloads, 1);
}

// A name that does not load gives 0, and the loader's error code arrives in the module.
TEST_F(UtilityExportsTest, FailedLoadWritesTheErrorCode)
{
    const std::string libs = makeDirectory("libs");
    writeBytes(libs + "/libjunk.so", "not a shared object");
    setenv("PELLAM_LIBPATH", libs.c_str(), 1);
    setenv("PELLAM_NO_CTL3D", "1", 1);
    struct Case {
        const char* name;
        int16_t error;
    };
    const Case cases[] = {
        {"NOSUCHLIBRARY.DLL", 2},
        {"", 2},
        {"JUNK.DLL", 11},
        {"CTL3DV2.DLL", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t module = 12345;
        EXPECT_EQ(plLoadLibrary(c.name, &module), 0);
        EXPECT_EQ(module, c.error);
    }
    int16_t module = 12345;
    EXPECT_EQ(plLoadLibrary(nullptr, &module), 0);
    EXPECT_EQ(module, 2);
}

// The current directory is searched only when the library path names it: a library lying there
// is not found otherwise.
TEST_F(UtilityExportsTest, CurrentDirectoryIsNotSearchedUnlessConfigured)
{
    const std::string current = makeDirectory("current");
    const std::string empty = makeDirectory("empty");
    const std::string configured = makeDirectory("configured");
    // Files that are no shared objects: a search that reaches one reports 11, not 2.
    writeBytes(current + "/libplanted.so", "planted in the current directory");
    writeBytes(configured + "/libplanted.so", "in the configured folder");
    fs::current_path(current);
    struct Case {
        const char* name;
        std::string libPath;
        int16_t error;
    };
    const Case cases[] = {
        {"path without the current directory", empty, 2},
        {"no path at all", "", 2},
        {"empty entries are no current directory", ":" + empty + ":", 2},
        {"configured folder", configured, 11},
        {"current directory named", ".", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("PELLAM_LIBPATH", c.libPath.c_str(), 1);
        int16_t module = 0;
        EXPECT_EQ(plLoadLibrary("PLANTED.DLL", &module), 0);
        EXPECT_EQ(module, c.error);
    }
}

// Freeing 0, an error code or a value that is no module does nothing.
TEST_F(UtilityExportsTest, FreeingNoModuleDoesNothing)
{
    int16_t module = 0;
    ASSERT_EQ(plLoadLibrary("CTL3DV2.DLL", &module), 1);
    for (int16_t value : {0, 2, 11, 32, -1}) {
        SCOPED_TRACE(value);
        plFreeLibrary(value);
        EXPECT_EQ(pellam::platform::moduleLoadCount(static_cast<HINSTANCE>(module)), 1);
    }
    EXPECT_EQ(pellam::platform::moduleCounts("CTL3DV2").freeCalls, 0);
    plFreeLibrary(module);
    EXPECT_EQ(pellam::platform::moduleLoadCount(static_cast<HINSTANCE>(module)), 0);
}

// Module handles go up to 0xFFF0: those from 0x8000 up, negative as 16-bit signed numbers, are
// modules too, reported as loaded and freed.
TEST_F(UtilityExportsTest, HighModuleHandlesAreModules)
{
    bool sawHigh = false;
    for (int i = 0; i < 5000 && !sawHigh; ++i) {
        int16_t module = 0;
        ASSERT_EQ(plLoadLibrary("CTL3DV2.DLL", &module), 1) << "handle " << static_cast<uint16_t>(module);
        sawHigh = module < 0;
        plFreeLibrary(module);
        ASSERT_EQ(pellam::platform::moduleLoadCount(static_cast<HINSTANCE>(module)), 0)
            << "handle " << static_cast<uint16_t>(module) << " not freed";
    }
    EXPECT_TRUE(sawHigh) << "no handle from 0x8000 up was handed out";
}

// PLDISABLEWINDOW disables unless debugging; PLENABLEWINDOW enables whatever the switch.
TEST_F(UtilityExportsTest, DebugSwitchKeepsWindowsEnabled)
{
    const HWND window = hostWindow();
    ASSERT_NE(window, 0);
    ASSERT_TRUE(IsWindowEnabled(window));

    plDisableWindow(window);
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_NE(plEnableWindow(window), 0);  // it was disabled
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(plEnableWindow(window), 0);  // it was enabled

    EXPECT_EQ(plDebug(1), 1);
    plDisableWindow(window);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(plDebug(-7), -7);  // any value not 0 is debugging
    plDisableWindow(window);
    EXPECT_TRUE(IsWindowEnabled(window));

    // Enabling works while debugging too.
    EnableWindow(window, FALSE);
    EXPECT_NE(plEnableWindow(window), 0);
    EXPECT_TRUE(IsWindowEnabled(window));

    EXPECT_EQ(plDebug(0), 0);
    plDisableWindow(window);
    EXPECT_FALSE(IsWindowEnabled(window));
    plEnableWindow(window);
}

// The switch starts at 0 with each load.
TEST_F(UtilityExportsTest, DebugSwitchStartsOffAfterLoad)
{
    const HWND window = hostWindow();
    plDebug(1);
    reload();
    plDisableWindow(window);
    EXPECT_FALSE(IsWindowEnabled(window));
    plEnableWindow(window);
}

// Bad window handles are no crash.
TEST_F(UtilityExportsTest, BadWindowHandles)
{
    plDisableWindow(0);
    plDisableWindow(0x7FFF);
    EXPECT_EQ(plEnableWindow(0), 0);
    EXPECT_EQ(plEnableWindow(0x7FFF), 0);
}

// PLPRIVDIR gives the first text of the last PLSETDIRECTORIES; empty before and after a load.
TEST_F(UtilityExportsTest, PrivateDirectory)
{
    EXPECT_STREQ(plPrivDir(), "");
    char priv[] = "C:\\PRIV";
    plSetDirectories(priv, "C:\\WORK", "three", "four", "C:\\IDAPI\\IDAPI.CFG");
    priv[3] = 'X';  // the caller's buffer is not referenced afterwards
    EXPECT_STREQ(plPrivDir(), "C:\\PRIV");

    plSetDirectories("D:\\OTHER", "", "", "", "");
    EXPECT_STREQ(plPrivDir(), "D:\\OTHER");

    // The host may pass the library's own text back.
    plSetDirectories(plPrivDir(), plPrivDir(), "", "", "");
    EXPECT_STREQ(plPrivDir(), "D:\\OTHER");

    plSetDirectories(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(plPrivDir(), "");

    plSetDirectories("C:\\PRIV", "", "", "", "");
    reload();
    EXPECT_STREQ(plPrivDir(), "");
}

// PLAPPEND through the export: an existing target, a new one (with its message) and a missing
// source (0, target unchanged).
TEST_F(UtilityExportsTest, AppendToFiles)
{
    const std::string source = root_ + "/source.txt";
    const std::string target = root_ + "/target.txt";
    writeBytes(source, "from the source\r\n");

    writeBytes(target, "old line");
    auto run = pellam::platform::runScript("", [&] { EXPECT_EQ(plAppend(target.c_str(), source.c_str(), "new"), 1); });
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(readBytes(target), "old line\r\nnew\r\nfrom the source\r\n");

    const std::string created = root_ + "/created.txt";
    run = pellam::platform::runScript(
        "expect dialog \"" + created + "\"\nexpect text 101 \"Fail to open \"\nkey Enter\n",
        [&] { EXPECT_EQ(plAppend(created.c_str(), source.c_str(), "first"), 1); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(run.stepsLeft, 0);
    EXPECT_EQ(readBytes(created), "first\r\nfrom the source\r\n");

    writeBytes(target, "keep\x1a");
    run = pellam::platform::runScript("", [&] {
        EXPECT_EQ(plAppend(target.c_str(), (root_ + "/missing.txt").c_str(), "new"), 0);
    });
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(readBytes(target), "keep\x1a");

    // A directory as the target: reported, nothing created, 0.
    const std::string folder = makeDirectory("folder");
    run = pellam::platform::runScript(
        "expect dialog \"" + folder + "\"\nexpect text 101 \"Fail to open \"\nkey Enter\n",
        [&] { EXPECT_EQ(plAppend(folder.c_str(), source.c_str(), "line"), 0); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_TRUE(fs::is_directory(folder));
}

// Texts go to the clipboard as CF_TEXT and come back whole; the empty text is a text too.
TEST_F(UtilityExportsTest, ClipboardRoundTrip)
{
    const std::string texts[] = {"hello", "", "two\r\nlines\twith tab", std::string(70000, 'z')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_NE(plCopyToClipboard(hostWindow(), text.c_str()), 0);
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_EQ(pellam::platform::clipboardText(), text);

        // Read back as a program would.
        ASSERT_TRUE(OpenClipboard(0));
        HANDLE block = GetClipboardData(CF_TEXT);
        ASSERT_NE(block, 0);
        const char* data = static_cast<const char*>(GlobalLock(block));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(data), text);
        EXPECT_EQ(GlobalSize(block), text.size() + 1);
        GlobalUnlock(block);
        CloseClipboard();
        EXPECT_EQ(GetClipboardOwner(), hostWindow());
    }
    // A new copy replaces the old one and frees its block.
    int blocks = pellam::platform::globalBlockCount();
    plCopyToClipboard(0, "again");
    EXPECT_EQ(pellam::platform::globalBlockCount(), blocks);
    EXPECT_EQ(pellam::platform::clipboardText(), "again");
    EXPECT_EQ(CountClipboardFormats(), 1);
    EXPECT_EQ(GetOpenClipboardWindow(), 0);  // closed again
}

// Whatever was on the clipboard in other formats goes; a null text counts as empty.
TEST_F(UtilityExportsTest, ClipboardCopyEmptiesOtherFormats)
{
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(SetClipboardData(CF_OEMTEXT, other), 0);
    CloseClipboard();

    EXPECT_NE(plCopyToClipboard(0, nullptr), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(pellam::platform::clipboardText(), "");
}

// While another window has the clipboard open, the copy gives 0 and leaves that session and
// the clipboard's contents alone.
TEST_F(UtilityExportsTest, ClipboardOpenElsewhere)
{
    ASSERT_TRUE(pellam::platform::setClipboardText("before"));
    const HWND other = CreateWindow("STATIC", "Other", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(OpenClipboard(other));
    int blocks = pellam::platform::globalBlockCount();
    EXPECT_EQ(plCopyToClipboard(hostWindow(), "new text"), 0);
    EXPECT_EQ(GetOpenClipboardWindow(), other);
    EXPECT_EQ(pellam::platform::globalBlockCount(), blocks);
    CloseClipboard();
    EXPECT_EQ(pellam::platform::clipboardText(), "before");
    DestroyWindow(other);
}

}  // namespace
