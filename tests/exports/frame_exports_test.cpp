// The frame exports on a freshly loaded library: load and unload entries, PLSET3D and CTL3DV2,
// and the values the option setters return.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fresh_library.h"
#include "platform/kernel/module_loader.h"
#include "platform/win_messages.h"
#include "tests/support/scoped_setting.h"

namespace {

using pellam::platform::ModuleCounts;


// Checks the entry points and setters of a freshly loaded library, above all that the 3D look
// loads CTL3DV2 once and gives it back once. Besides the library's own exports it binds functions
// of the platform through the same handle, so the tests look at the state the library itself works
// with. The usual pattern is to take ctl3dCounts() before and after a step and compare the
// difference, which leaves out whatever earlier tests loaded. TearDown calls WEP before unloading,
// so a test may leave the 3D look on.
class FrameExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(libMain, "LIBMAIN");
        bind(wep, "WEP");
        bind(set3D, "PLSET3D");
        bind(setDialogPos, "SETDIALOGPOS");
        bind(setListSortType, "PLSETLISTSORTTYPE");
        bind(useWideList, "PLUSEWIDELIST");
        // The platform that came with the library, through the library's handle.
        bind(loadLibrary, "LoadLibrary");
        bind(freeLibrary, "FreeLibrary");
        bind(getProcAddress, "GetProcAddress");
        bind(getModuleHandle, "GetModuleHandle");
        bind(ctl3dEnabled, "Ctl3dEnabled");
        bind(ctl3dAutoSubclass, "Ctl3dAutoSubclass");
        // The mangled C++ name of moduleCounts, which takes a const std::string& in the libstdc++
        // C++11 ABI. It must be changed along with the function's namespace, name or parameters,
        // or the binding fails.
        bind(moduleCounts, "_ZN6pellam8platform12moduleCountsERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    }

    void TearDown() override
    {
        // A CTL3DV2 that a failed test left loaded must not reach the next test.
        if (wep) wep(0);
        // Comes after wep(0), because unloading makes the address in wep invalid.
        FreshLibraryTest::TearDown();
    }

    ModuleCounts ctl3dCounts() const { return moduleCounts("CTL3DV2"); }

    decltype(&::LIBMAIN) libMain = nullptr;
    decltype(&::WEP) wep = nullptr;
    decltype(&::PLSET3D) set3D = nullptr;
    decltype(&::SETDIALOGPOS) setDialogPos = nullptr;
    decltype(&::PLSETLISTSORTTYPE) setListSortType = nullptr;
    decltype(&::PLUSEWIDELIST) useWideList = nullptr;

    HINSTANCE (*loadLibrary)(LPCSTR) = nullptr;
    void (*freeLibrary)(HINSTANCE) = nullptr;
    FARPROC (*getProcAddress)(HINSTANCE, LPCSTR) = nullptr;
    HMODULE (*getModuleHandle)(LPCSTR) = nullptr;
    BOOL (*ctl3dEnabled)() = nullptr;
    BOOL (*ctl3dAutoSubclass)(HINSTANCE) = nullptr;
    // The type is taken from the declaration, but the address comes from the library's handle.
    decltype(&pellam::platform::moduleCounts) moduleCounts = nullptr;
};

TEST_F(FrameExportsTest, EntriesAndSettersReturnTheirValues)
{
    // The result is 1 with a heap size and a command line, and also with neither.
    EXPECT_EQ(libMain(0x2345, 0x2345, 1024, ""), 1);
    EXPECT_EQ(libMain(0x2346, 0x2346, 0, nullptr), 1);
    struct Case {
        int16_t x, y;
    };
    // The setter answers with y, whatever x is. The pairs cover negative values and both ends of
    // the 16-bit range.
    for (const Case c : {Case{0, 0}, Case{-1, 50}, Case{50, -1}, Case{32767, -32768}, Case{12, 34}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(setDialogPos(c.x, c.y), c.y);
    }
    // The value comes back unchanged even outside 0 to 2, as with 7 or -32768.
    for (const int16_t sortType : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{-1}, int16_t{7}, int16_t{-32768}}) {
        SCOPED_TRACE(sortType);
        EXPECT_EQ(setListSortType(sortType), sortType);
    }
    useWideList();
    useWideList();
    // WEP answers 1 for either argument, and also when it is called a second time.
    EXPECT_EQ(wep(0), 1);
    EXPECT_EQ(wep(1), 1);
}

TEST_F(FrameExportsTest, Set3DTwiceLoadsCtl3dOnce)
{
    const ModuleCounts before = ctl3dCounts();
    set3D();
    set3D();
    const ModuleCounts after = ctl3dCounts();
    // Two calls of set3D, one load request: the second call does not even ask the platform again.
    EXPECT_EQ(after.loadCalls - before.loadCalls, 1);
    EXPECT_EQ(after.loads - before.loads, 1);
    EXPECT_TRUE(ctl3dEnabled());
    EXPECT_NE(getModuleHandle("CTL3DV2.DLL"), 0);
}

TEST_F(FrameExportsTest, WepUnregistersAndFreesCtl3d)
{
    set3D();
    // Stops here if the 3D look did not start, as the counts below would mean nothing.
    ASSERT_TRUE(ctl3dEnabled());
    const ModuleCounts before = ctl3dCounts();
    EXPECT_EQ(wep(0), 1);
    const ModuleCounts after = ctl3dCounts();
    // set3D took one reference, so a single free also unloads the module.
    EXPECT_EQ(after.freeCalls - before.freeCalls, 1);
    EXPECT_EQ(after.unloads - before.unloads, 1);
    EXPECT_FALSE(ctl3dEnabled());
    EXPECT_EQ(getModuleHandle("CTL3DV2.DLL"), 0);
    // Nothing is left to free a second time.
    EXPECT_EQ(wep(0), 1);
    // Compared with the count after the first WEP, so a second free would show.
    EXPECT_EQ(ctl3dCounts().freeCalls, after.freeCalls);
}

TEST_F(FrameExportsTest, WepWithoutThe3DLookFreesNothing)
{
    const ModuleCounts before = ctl3dCounts();
    EXPECT_EQ(wep(0), 1);
    const ModuleCounts after = ctl3dCounts();
    EXPECT_EQ(after.freeCalls, before.freeCalls);
    // WEP must not load CTL3DV2 just to switch it off.
    EXPECT_EQ(after.loadCalls, before.loadCalls);
}

TEST_F(FrameExportsTest, WithoutCtl3dSet3DStaysUnregisteredAndTriesAgainLater)
{
    {
        // Stands in its own block so that CTL3DV2 can be loaded again once the block ends.
        ScopedSetting absent("PELLAM_NO_CTL3D", "1");
        const ModuleCounts before = ctl3dCounts();
        set3D();
        // Only completed loads are compared. Whether a load was requested is left open.
        EXPECT_EQ(ctl3dCounts().loads, before.loads);
        EXPECT_FALSE(ctl3dEnabled());
        EXPECT_EQ(getModuleHandle("CTL3DV2.DLL"), 0);
        // Unloading with nothing registered frees nothing.
        wep(0);
        EXPECT_EQ(ctl3dCounts().freeCalls, before.freeCalls);
    }
    // Counted afresh after the block, so the failed attempt is not part of the difference.
    const ModuleCounts before = ctl3dCounts();
    // The failure is not remembered: after the WEP above, the next call loads and registers as
    // usual.
    set3D();
    EXPECT_EQ(ctl3dCounts().loads - before.loads, 1);
    EXPECT_TRUE(ctl3dEnabled());
}

TEST_F(FrameExportsTest, LibMainKeepsTheFirstInstanceForTheRegistration)
{
    libMain(0x3456, 0x3456, 1024, "");
    // A second LIBMAIN with another instance must not replace the first, so set3D registers
    // 0x3456.
    libMain(0x3457, 0x3457, 1024, "");
    set3D();
    // Ctl3dAutoSubclass answers TRUE only for a registered instance.
    EXPECT_TRUE(ctl3dAutoSubclass(0x3456));
    EXPECT_FALSE(ctl3dAutoSubclass(0x3457));
}

// Loaded by name through the platform, as a host loads it: LIBMAIN records the module's
// instance and FreeLibrary's WEP ends the 3D look and frees CTL3DV2.
TEST_F(FrameExportsTest, LoadedThroughThePlatformUnloadEndsThe3DLook)
{
    const std::string libraryPath = PELLAM_LIBRARY_PATH;
    // Cuts the path at its last slash, so /a/libpellam.so would give /a, the directory in which
    // the platform looks for the module.
    ScopedSetting path("PELLAM_LIBPATH", libraryPath.substr(0, libraryPath.rfind('/')).c_str());
    const HINSTANCE pellam = loadLibrary("PELLAM.DLL");
    // LoadLibrary returns an error code up to 32 on failure and an instance handle above that.
    ASSERT_GT(pellam, 32);
    // Looked up by name as a host would do it, then cast from the general FARPROC to the type in
    // the header.
    auto set3DByName = reinterpret_cast<decltype(&::PLSET3D)>(getProcAddress(pellam, "PLSET3D"));
    ASSERT_NE(set3DByName, nullptr);
    set3DByName();
    EXPECT_TRUE(ctl3dAutoSubclass(pellam));  // registered with the library's own instance
    const ModuleCounts before = ctl3dCounts();
    // The set3D and wep bound by the fixture stay valid after this, because its own dlopen handle
    // is still open. TearDown relies on that.
    freeLibrary(pellam);
    const ModuleCounts after = ctl3dCounts();
    EXPECT_EQ(after.freeCalls - before.freeCalls, 1);
    EXPECT_EQ(after.unloads - before.unloads, 1);
    EXPECT_FALSE(ctl3dEnabled());
}

}  // namespace
