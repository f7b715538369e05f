// ModuleState: list option resets, separators read from WIN.INI, the load and unload entries'
// work and the CTL3DV2 registration.
#include <gtest/gtest.h>

#include "tests/support/scoped_setting.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/module_state.h"
#include "platform/user/builtin_modules.h"
#include "platform/kernel/module_loader.h"
#include "platform/win_messages.h"

namespace {

using pellam::ModuleState;
using pellam::moduleState;
using pellam::platform::ModuleCounts;
using pellam::platform::moduleCounts;


// Every test starts from the record as the library loaded it and leaves it so; the 3D look a
// test registered is ended again.
class ModuleStateTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = moduleState(); }
    void TearDown() override
    {
        pellam::stopLibrary();
        moduleState() = saved_;
    }

    static std::string winIni(const std::string& contents)
    {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("frame_module_state_" + std::to_string(getpid()) + ".ini"))
                .string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    ModuleState saved_;
};

TEST_F(ModuleStateTest, ResetListOptionsPutsBackSortWideAndViewOnly)
{
    ModuleState& state = moduleState();
    state.sortType = 2;
    state.wideList = 1;
    state.viewOnly = 1;
    state.pendingX = 10;
    state.pendingY = 20;
    pellam::resetListOptions();
    EXPECT_EQ(state.sortType, 1);
    EXPECT_EQ(state.wideList, 0);
    EXPECT_EQ(state.viewOnly, 0);
    // The pending position belongs to the next dialog, not to the list options.
    EXPECT_EQ(state.pendingX, 10);
    EXPECT_EQ(state.pendingY, 20);
}

TEST_F(ModuleStateTest, InitialRecordHasTheDocumentedValues)
{
    const ModuleState fresh;
    EXPECT_EQ(fresh.instance, 0);
    EXPECT_EQ(fresh.threeDRegistered, 0);
    EXPECT_EQ(fresh.ctl3dModule, 0);
    EXPECT_EQ(fresh.sortType, 1);
    EXPECT_EQ(fresh.wideList, 0);
    EXPECT_EQ(fresh.viewOnly, 0);
    EXPECT_EQ(fresh.pendingX, -1);
    EXPECT_EQ(fresh.pendingY, -1);
    EXPECT_STREQ(fresh.separators.thousands, ",");
    EXPECT_STREQ(fresh.separators.decimal, ".");
}

TEST_F(ModuleStateTest, SeparatorsKeepAtMostTheFirstCharacterOfTheSetting)
{
    struct Case {
        const char* contents;
        const char* thousands;
        const char* decimal;
    };
    const Case cases[] = {
        {"[intl]\nsThousand=.\nsDecimal=,\n", ".", ","},
        {"[intl]\nsThousand=ab\nsDecimal=xyz\n", "a", "x"},
        {"[intl]\nsThousand=\nsDecimal=\n", "", ""},
        {"[INTL]\nSTHOUSAND=' '\nsdecimal=;\n", " ", ";"},
        {"[intl]\nsList=;\n", ",", "."},
        {"[other]\nsThousand=.\n", ",", "."},
        {"", ",", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        const std::string path = winIni(c.contents);
        ScopedSetting setting("PELLAM_WININI", path.c_str());
        const pellam::NumberSeparators separators = pellam::readNumberSeparators();
        EXPECT_STREQ(separators.thousands, c.thousands);
        EXPECT_STREQ(separators.decimal, c.decimal);
        std::filesystem::remove(path);
    }
}

TEST_F(ModuleStateTest, SeparatorsDefaultWithoutAWinIniFile)
{
    ScopedSetting setting("PELLAM_WININI", "/nonexistent/frame/win.ini");
    const pellam::NumberSeparators separators = pellam::readNumberSeparators();
    EXPECT_STREQ(separators.thousands, ",");
    EXPECT_STREQ(separators.decimal, ".");
}

TEST_F(ModuleStateTest, TheRecordKeepsTheSeparatorsReadAtLoad)
{
    const pellam::NumberSeparators atLoad = moduleState().separators;
    const std::string path = winIni(std::string("[intl]\nsThousand=") + (atLoad.thousands[0] == '#' ? "$" : "#") +
                                    "\nsDecimal=" + (atLoad.decimal[0] == '!' ? "?" : "!") + "\n");
    ScopedSetting setting("PELLAM_WININI", path.c_str());
    EXPECT_STRNE(pellam::readNumberSeparators().thousands, atLoad.thousands);
    EXPECT_STREQ(moduleState().separators.thousands, atLoad.thousands);
    EXPECT_STREQ(moduleState().separators.decimal, atLoad.decimal);
    std::filesystem::remove(path);
}

TEST_F(ModuleStateTest, StartLibraryRecordsTheFirstInstanceOnly)
{
    moduleState().instance = 0;
    EXPECT_EQ(pellam::startLibrary(0x1234, 0x1234, 1024, ""), 1);
    EXPECT_EQ(moduleState().instance, 0x1234);
    EXPECT_EQ(pellam::startLibrary(0x5678, 0x5678, 0, nullptr), 1);
    EXPECT_EQ(moduleState().instance, 0x1234);
}

TEST_F(ModuleStateTest, RegisteringTwiceLoadsCtl3dOnce)
{
    ASSERT_EQ(moduleState().threeDRegistered, 0);
    const ModuleCounts before = moduleCounts("CTL3DV2");
    pellam::registerThreeDLook();
    pellam::registerThreeDLook();
    const ModuleCounts after = moduleCounts("CTL3DV2");
    EXPECT_EQ(after.loadCalls - before.loadCalls, 1);
    EXPECT_EQ(after.loads - before.loads, 1);
    EXPECT_EQ(moduleState().threeDRegistered, 1);
    EXPECT_EQ(moduleState().ctl3dModule, GetModuleHandle("CTL3DV2.DLL"));
    EXPECT_GT(moduleState().ctl3dModule, 32);
    EXPECT_TRUE(Ctl3dEnabled());
    EXPECT_NE(pellam::ctl3dEntry("Ctl3dRegister"), nullptr);
    EXPECT_NE(pellam::ctl3dEntry(MAKEINTRESOURCE(21)), nullptr);
    EXPECT_EQ(pellam::ctl3dEntry("NoSuchEntry"), nullptr);
}

TEST_F(ModuleStateTest, StopLibraryUnregistersAndFreesCtl3dOnce)
{
    pellam::registerThreeDLook();
    ASSERT_TRUE(Ctl3dEnabled());
    const ModuleCounts before = moduleCounts("CTL3DV2");
    EXPECT_EQ(pellam::stopLibrary(), 1);
    EXPECT_EQ(pellam::stopLibrary(), 1);
    const ModuleCounts after = moduleCounts("CTL3DV2");
    EXPECT_EQ(after.freeCalls - before.freeCalls, 1);
    EXPECT_EQ(after.unloads - before.unloads, 1);
    EXPECT_FALSE(Ctl3dEnabled());
    EXPECT_EQ(GetModuleHandle("CTL3DV2.DLL"), 0);
    EXPECT_EQ(moduleState().threeDRegistered, 0);
    EXPECT_EQ(pellam::ctl3dEntry("Ctl3dRegister"), nullptr);
}

TEST_F(ModuleStateTest, StopLibraryWithoutTheLookFreesNothing)
{
    const ModuleCounts before = moduleCounts("CTL3DV2");
    EXPECT_EQ(pellam::stopLibrary(), 1);
    const ModuleCounts after = moduleCounts("CTL3DV2");
    EXPECT_EQ(after.freeCalls, before.freeCalls);
    EXPECT_EQ(after.loadCalls, before.loadCalls);
}

TEST_F(ModuleStateTest, WithoutCtl3dTheLookStaysUnregisteredAndALaterCallTriesAgain)
{
    {
        ScopedSetting absent("PELLAM_NO_CTL3D", "1");
        pellam::registerThreeDLook();
        EXPECT_EQ(moduleState().threeDRegistered, 0);
        EXPECT_EQ(moduleState().ctl3dModule, 0);
        EXPECT_FALSE(Ctl3dEnabled());
        EXPECT_EQ(pellam::ctl3dEntry("Ctl3dRegister"), nullptr);
    }
    pellam::registerThreeDLook();
    EXPECT_EQ(moduleState().threeDRegistered, 1);
    EXPECT_TRUE(Ctl3dEnabled());
}

TEST_F(ModuleStateTest, RegistrationUsesTheRecordedInstance)
{
    moduleState().instance = 0x4321;
    pellam::registerThreeDLook();
    // Ctl3dAutoSubclass answers TRUE only for a registered instance.
    EXPECT_TRUE(Ctl3dAutoSubclass(0x4321));
    EXPECT_FALSE(Ctl3dAutoSubclass(0x4322));
    pellam::stopLibrary();
    EXPECT_FALSE(Ctl3dAutoSubclass(0x4321));
}

TEST_F(ModuleStateTest, SetPendingPositionStoresBothOffsets)
{
    pellam::setPendingPosition(-5, 300);
    EXPECT_EQ(moduleState().pendingX, -5);
    EXPECT_EQ(moduleState().pendingY, 300);
}

}  // namespace
