// The file browser over a directory of 10000 files (5000 tables, 5000 texts), headless: opening
// with its lists filled, then Cancel; and the same with filter changes in the types box, each of
// which refills the file list (the time per change is the difference to the plain open, divided
// by the changes). The library's templates are compiled into this program.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "include/pellam.h"
#include "platform/headless/script_api.h"
#include "platform/kernel/drive_table.h"

namespace {

constexpr int kFiles = 10000;
constexpr const char* kFilters = "All Files\n*.*\nTables\n*.db\nTexts\n*.txt";

// A temporary tree mapped as drive T:, with T:\MANY holding the files; removed at exit.
struct ManyFiles {
    ManyFiles()
    {
        char pattern[] = "/tmp/pellam-browser-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        root = pattern;
        std::filesystem::create_directories(root + "/MANY");
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(root + "/MANY/file" + std::to_string(i) + (i % 2 ? ".db" : ".txt"));
        setenv("PELLAM_DRIVES", ("T=" + root).c_str(), 1);
        setenv("PELLAM_WININI", (root + "/win.ini").c_str(), 1);
        pellam::platform::reloadDriveSettings();
    }
    ~ManyFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
};

const ManyFiles& manyFiles()
{
    static const ManyFiles files;
    return files;
}

void runBrowser(benchmark::State& state, const std::string& script)
{
    manyFiles();
    for (auto _ : state) {
        auto run = pellam::platform::runScript(script, [] { PLGETOPENFILENAMEW(0, "T:\\MANY", "", kFilters); });
        if (run.failed) {
            state.SkipWithError(run.messages.empty() ? "the script failed" : run.messages.front().c_str());
            break;
        }
    }
}

void BM_BrowserOpens10000Files(benchmark::State& state)
{
    runBrowser(state, "expect items 21 \"All Files\" \"Tables\" \"Texts\"\nkey Escape\n");
}
BENCHMARK(BM_BrowserOpens10000Files)->Unit(benchmark::kMillisecond);

// Ten filter changes after the opening: Tables, Texts, All Files, ...
void BM_BrowserOpensAndChangesFilter10Times(benchmark::State& state)
{
    std::string script;
    const char* names[] = {"Tables", "Texts", "All Files"};
    for (int i = 0; i < 10; ++i) script += std::string("select 21 \"") + names[i % 3] + "\"\n";
    runBrowser(state, script + "key Escape\n");
}
BENCHMARK(BM_BrowserOpensAndChangesFilter10Times)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
