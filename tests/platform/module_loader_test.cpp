// LoadLibrary and FreeLibrary: name mapping, the search path (never the current directory unless
// named), error codes, reference counts, LIBMAIN and WEP, module handles and file names.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/kernel/resource_registry.h"
#include "tests/platform/module_test_fixture.h"

namespace {

using pellam::platform::DialogTemplate;
using pellam::platform::findDialogTemplate;
using pellam::platform::moduleCounts;
using pellam::platform::moduleLoadCount;
using pellam::platform::registerResources;
using pellam::platform::ResourceTable;
using pellam::platform::unregisterResources;

std::string realPath(const std::string& path)
{
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : std::string();
}

std::string programFolder()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

TEST_F(ModuleTest, PellamDllIsLibpellamFoundThroughTheSearchPath)
{
    setenv("PELLAM_LIBPATH", (std::string("/nonexistent-pellam-dir::") + PELLAM_LIBRARY_DIR).c_str(), 1);
    const HINSTANCE first = load("PELLAM.DLL");
    ASSERT_GT(first, 32);
    EXPECT_EQ(fileName(first), realPath(std::string(PELLAM_LIBRARY_DIR) + "/libpellam.so"));
    for (const char* name : {"pellam.dll", "PELLAM", "C:\\WINDOWS\\SYSTEM\\PELLAM.DLL", "c:/x/Pellam.Dll"}) {
        EXPECT_EQ(load(name), first) << name;
    }
    EXPECT_EQ(moduleLoadCount(first), 5);
    EXPECT_EQ(GetModuleHandle("pellam"), first);
    for (int i = 0; i < 5; ++i) FreeLibrary(first);
    EXPECT_EQ(moduleLoadCount(first), 0);
    EXPECT_EQ(GetModuleHandle("PELLAM.DLL"), 0);
    const auto counts = moduleCounts("pellam");
    EXPECT_EQ(counts.loadCalls, 5);
    EXPECT_EQ(counts.freeCalls, 5);
    EXPECT_EQ(counts.loads, 1);
    EXPECT_EQ(counts.unloads, 1);
}

TEST_F(ModuleTest, LibMainOnceAtLoadAndWepOnceAtTheLastFree)
{
    const HINSTANCE module = load("PROBE_FULL.DLL");
    ASSERT_GT(module, 32);
    EXPECT_EQ(load("probe_full"), module);
    EXPECT_EQ(moduleLoadCount(module), 2);
    const std::string libMain = "LIBMAIN FULL instance=" + std::to_string(module) +
                                " ds=" + std::to_string(module) + " heap=1024 cmd=\"\"";
    EXPECT_EQ(probeLog(), std::vector<std::string>{libMain});

    FreeLibrary(module);
    EXPECT_EQ(moduleLoadCount(module), 1);
    EXPECT_EQ(probeLog().size(), 1u) << "WEP before the last free";
    FreeLibrary(module);
    EXPECT_EQ(moduleLoadCount(module), 0);
    EXPECT_EQ(probeLog(), (std::vector<std::string>{libMain, "WEP FULL 0"}));
    FreeLibrary(module);  // one free too many changes nothing
    EXPECT_EQ(probeLog().size(), 2u);

    // A new load is a new module with a handle that was not just given back.
    const HINSTANCE again = load("PROBE_FULL.DLL");
    ASSERT_GT(again, 32);
    EXPECT_NE(again, module);
    EXPECT_EQ(GetProcAddress(module, "probeAdd"), nullptr);
    ASSERT_EQ(probeLog().size(), 3u);
    EXPECT_EQ(probeLog()[2].rfind("LIBMAIN FULL instance=" + std::to_string(again), 0), 0u);
    const auto counts = moduleCounts("PROBE_FULL");
    EXPECT_EQ(counts.loads, 2);
    EXPECT_EQ(counts.unloads, 1);
    EXPECT_EQ(counts.loadCalls, 3);
    EXPECT_EQ(counts.freeCalls, 2);
}

TEST_F(ModuleTest, LibMainAnsweringZeroFailsTheLoad)
{
    setenv("PELLAM_PROBE_LIBMAIN", "0", 1);
    const HINSTANCE result = load("PROBE_FULL.DLL");
    EXPECT_LE(result, 32);
    EXPECT_NE(result, 2) << "the file exists";
    EXPECT_EQ(GetModuleHandle("PROBE_FULL"), 0);
    ASSERT_EQ(probeLog().size(), 1u) << "no WEP after a failed LIBMAIN";
    EXPECT_EQ(moduleCounts("PROBE_FULL").loads, 0);
    unsetenv("PELLAM_PROBE_LIBMAIN");
    EXPECT_GT(load("PROBE_FULL.DLL"), 32);
}

TEST_F(ModuleTest, AModuleCannotLoadOrFreeItselfWhileLoadingOrUnloading)
{
    setenv("PELLAM_PROBE_REENTER", "1", 1);
    const HINSTANCE module = load("PROBE_FULL.DLL");
    unsetenv("PELLAM_PROBE_REENTER");
    ASSERT_GT(module, 32);
    EXPECT_EQ(moduleLoadCount(module), 1);
    setenv("PELLAM_PROBE_REENTER", "1", 1);
    FreeLibrary(module);
    unsetenv("PELLAM_PROBE_REENTER");
    EXPECT_EQ(moduleLoadCount(module), 0);
    const std::vector<std::string> log = probeLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], "LIBMAIN load=5 export=yes");
    EXPECT_EQ(log[2], "WEP FULL 0");
    EXPECT_EQ(log[3], "WEP load=5 export=no");
    EXPECT_EQ(GetModuleHandle("PROBE_FULL"), 0);
}

TEST_F(ModuleTest, ErrorCodes)
{
    const std::string dir = folder("lib");
    { std::ofstream(dir + "/libbogus.so") << "not a shared object\n"; }
    std::filesystem::create_directory(dir + "/libfolder.so");
    setenv("PELLAM_LIBPATH", dir.c_str(), 1);
    const struct {
        const char* name;
        HINSTANCE expected;
    } cases[] = {
        {"NOSUCH.DLL", 2},
        {"C:\\WINDOWS\\NOSUCH.DLL", 2},
        {"", 2},
        {".DLL", 2},
        {"C:\\..", 2},
        {"FOLDER.DLL", 2},  // a directory is no candidate
        {"BOGUS.DLL", 11},
        {"libbogus.so", 11},
        {"/nonexistent-pellam-dir/libx.so", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(load(c.name), c.expected) << c.name;
    EXPECT_EQ(load((dir + "/libnone.so").c_str()), 2);
    EXPECT_EQ(load((dir + "/libfolder.so").c_str()), 5);
    EXPECT_EQ(load((dir + "/libbogus.so").c_str()), 11);
    EXPECT_EQ(load(nullptr), 2);
    EXPECT_EQ(load(reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(5))), 2);
    EXPECT_EQ(GetModuleHandle(nullptr), 0);
}

TEST_F(ModuleTest, TheCurrentDirectoryIsSearchedOnlyWhenThePathNamesIt)
{
    const std::string here = folder("cwd");
    copyProbe(here, "libprobecwd.so");
    std::filesystem::current_path(here);
    for (const char* path : {"", ":", "::", "/nonexistent-pellam-dir:"}) {
        setenv("PELLAM_LIBPATH", path, 1);
        EXPECT_EQ(load("PROBECWD.DLL"), 2) << '"' << path << '"';
    }
    unsetenv("PELLAM_LIBPATH");
    EXPECT_EQ(load("PROBECWD.DLL"), 2);
    setenv("PELLAM_LIBPATH", ".", 1);
    const HINSTANCE module = load("PROBECWD.DLL");
    ASSERT_GT(module, 32);
    EXPECT_EQ(fileName(module), here + "/libprobecwd.so");
}

TEST_F(ModuleTest, SearchOrder)
{
    const std::string a = folder("a"), b = folder("b");
    copyProbe(b, "libprobeorder.so");
    copyProbe(a, "probeorder.so");
    copyProbe(b, "probeother.so");
    setenv("PELLAM_LIBPATH", (a + ":" + b).c_str(), 1);
    // In each folder libname.so before name.so; the first folder that has either wins.
    const HINSTANCE order = load("PROBEORDER.DLL");
    ASSERT_GT(order, 32);
    EXPECT_EQ(fileName(order), a + "/probeorder.so");
    const HINSTANCE other = load("ProbeOther");
    ASSERT_GT(other, 32);
    EXPECT_EQ(fileName(other), b + "/probeother.so");
    EXPECT_NE(order, other);
    copyProbe(a, "libprobeboth.so");
    copyProbe(a, "probeboth.so");
    const HINSTANCE both = load("PROBEBOTH.DLL");
    ASSERT_GT(both, 32);
    EXPECT_EQ(fileName(both), a + "/libprobeboth.so");
}

TEST_F(ModuleTest, TheProgramFolderComesAfterTheSearchPath)
{
    unsetenv("PELLAM_LIBPATH");
    const HINSTANCE module = load("PROBE_EXEDIR.DLL");
    ASSERT_GT(module, 32);
    EXPECT_EQ(fileName(module), programFolder() + "/libprobe_exedir.so");
    FreeLibrary(module);

    const std::string first = folder("first");
    copyProbe(first, "libprobe_exedir.so");
    setenv("PELLAM_LIBPATH", first.c_str(), 1);
    const HINSTANCE fromPath = load("PROBE_EXEDIR.DLL");
    ASSERT_GT(fromPath, 32);
    EXPECT_EQ(fileName(fromPath), first + "/libprobe_exedir.so");
}

TEST_F(ModuleTest, OneFileIsOneModuleWhateverItsName)
{
    const HINSTANCE byName = load("PROBE_FULL.DLL");
    ASSERT_GT(byName, 32);
    const std::string path = std::string(PELLAM_TEST_MODULE_DIR) + "/libprobe_full.so";
    EXPECT_EQ(load(path.c_str()), byName);
    EXPECT_EQ(load("libprobe_full.so"), byName);
    EXPECT_EQ(moduleLoadCount(byName), 3);
    EXPECT_EQ(GetModuleHandle(path.c_str()), byName);
    EXPECT_EQ(probeLog().size(), 1u);
}

TEST_F(ModuleTest, GetModuleFileNameCutsToTheBuffer)
{
    const HINSTANCE module = load("PROBE_FULL.DLL");
    ASSERT_GT(module, 32);
    const std::string full = fileName(module);
    ASSERT_EQ(full, realPath(std::string(PELLAM_TEST_MODULE_DIR) + "/libprobe_full.so"));
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetModuleFileName(module, buffer, 5), 4);
    EXPECT_EQ(std::string(buffer), full.substr(0, 4));
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetModuleFileName(module, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(GetModuleFileName(module, nullptr, 100), 0);
    EXPECT_EQ(GetModuleFileName(0x7777, buffer, sizeof buffer), 0);
    EXPECT_EQ(fileName(0), std::filesystem::canonical("/proc/self/exe").string());
}

TEST_F(ModuleTest, TemplatesAreFoundByTheModulesInstance)
{
    static const DialogTemplate own[] = {{"ProbeOwnDialog", 0, 0, 0, 10, 10, "", "", 0, nullptr, 0, "probe.rc", 1}};
    static const DialogTemplate other[] = {{"ProbeOtherDialog", 0, 0, 0, 10, 10, "", "", 0, nullptr, 0, "o.rc", 1}};
    static const ResourceTable ownTable = {own, 1}, otherTable = {other, 1};
    registerResources("PROBE_FULL", &ownTable);
    registerResources("PROBE_ELSEWHERE", &otherTable);
    const HINSTANCE module = load("PROBE_FULL.DLL");
    ASSERT_GT(module, 32);
    EXPECT_EQ(findDialogTemplate(module, "probeowndialog"), &own[0]);
    EXPECT_EQ(findDialogTemplate(module, "ProbeOtherDialog"), nullptr);
    FreeLibrary(module);
    // Unbound after the unload: the handle means no module any more.
    EXPECT_EQ(findDialogTemplate(module, "ProbeOtherDialog"), &other[0]);
    unregisterResources("PROBE_FULL");
    unregisterResources("PROBE_ELSEWHERE");
}

TEST_F(ModuleTest, BadHandlesChangeNothing)
{
    const HINSTANCE module = load("PROBE_FULL.DLL");
    ASSERT_GT(module, 32);
    for (HINSTANCE bad : {HINSTANCE(0), HINSTANCE(2), HINSTANCE(module + 1), HINSTANCE(0xFFFF)}) {
        FreeLibrary(bad);
        EXPECT_EQ(moduleLoadCount(bad), 0);
        EXPECT_EQ(GetProcAddress(bad, "probeAdd"), nullptr);
    }
    EXPECT_EQ(moduleLoadCount(module), 1);
    UnlockSegment(0xFFFF);
}

}  // namespace
