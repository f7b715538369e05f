// The dialog command layer's cost: `seq 1 30000 | pellam list --numeric` with a user script that
// picks the last item, against the same list shown through the exports directly with pellam batch
// (which can set the numeric sort first, as one `pellam call` cannot), and pellam list against
// pellam call on a list small enough for one argument. Each run is a whole pellam process; the
// figures are its wall time and its CPU time (user + system, the counter cpu_ms).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kItems = 30000;

std::string tempPath(const std::string& name)
{
    return "/tmp/pellam-bench-" + std::to_string(getpid()) + "-" + name;
}

std::string writeFile(const std::string& name, const std::string& text)
{
    const std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// "1\n2\n...\n30000\n", as seq writes it.
std::string seqOutput()
{
    std::string text;
    for (int i = 1; i <= kItems; ++i) text += std::to_string(i) + "\n";
    return text;
}

// The same items as one JSON text: "1\n2\n...30000" with \n escaped.
std::string jsonItems()
{
    std::string text = "\"";
    for (int i = 1; i <= kItems; ++i) text += (i > 1 ? "\\n" : "") + std::to_string(i);
    return text + "\"";
}

struct ChildTimes {
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

// Runs pellam with the arguments, standard input from a file and the script; fails the benchmark
// when the run does not exit with 0.
ChildTimes runPellam(const std::vector<std::string>& args, const std::string& inputPath, const std::string& script)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words{PELLAM_PROGRAM_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"PELLAM_SCRIPT=" + script, std::string("PELLAM_LIBRARY=") + PELLAM_LIBRARY_PATH};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("PELLAM_")) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, PELLAM_PROGRAM_PATH, &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("posix_spawn failed");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ChildTimes times;
    times.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("pellam failed");
    return times;
}

// Picks the last item of the list, at lastIndex: the numeric and the alphabetical order of
// 1 to N both put N last.
void measure(benchmark::State& state, const std::vector<std::string>& args, const std::string& inputPath,
             int lastIndex = kItems - 1)
{
    const std::string script = writeFile("pick_last_" + std::to_string(lastIndex) + ".txt",
                                         "select 105 #" + std::to_string(lastIndex) + "\nkey Enter\n");
    double cpu = 0;
    for (auto _ : state) {
        try {
            const ChildTimes t = runPellam(args, inputPath, script);
            state.SetIterationTime(t.wallSeconds);
            cpu += t.cpuSeconds;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
}

const std::string& seqInput()
{
    static const std::string path = writeFile("seq.txt", seqOutput());
    return path;
}

const std::string& noInput()
{
    static const std::string path = writeFile("empty.txt", "");
    return path;
}

void BM_ListCommandNumeric(benchmark::State& state) { measure(state, {"list", "--numeric"}, seqInput()); }

void BM_BatchNumeric(benchmark::State& state)
{
    static const std::string batch = writeFile(
        "batch.txt", "[\"PLSETLISTSORTTYPE\", 2]\n[\"GETTWOCOLUMNLIST\", 0, \"\", " + jsonItems() + ", \"\", \"\"]\n");
    measure(state, {"batch"}, batch);
}

void BM_BatchAlphabetical(benchmark::State& state)
{
    static const std::string batch =
        writeFile("batch_alphabetical.txt", "[\"GETTWOCOLUMNLIST\", 0, \"\", " + jsonItems() + ", \"\", \"\"]\n");
    measure(state, {"batch"}, batch);
}

void BM_ListCommandAlphabetical(benchmark::State& state) { measure(state, {"list"}, seqInput()); }

// The same list as one argument of `pellam call` cannot be run: its 168894 bytes pass the 128 KiB
// that Linux allows one argument (posix_spawn fails with E2BIG). pellam call takes the alphabetical
// list of 20000 items (108894 bytes) instead, against pellam list with the same items.
std::string firstItems(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
    return text;
}

void BM_ListCommand20000(benchmark::State& state)
{
    static const std::string input = writeFile("seq20000.txt", firstItems(20000));
    measure(state, {"list"}, input, 19999);
}

void BM_Call20000(benchmark::State& state)
{
    std::string items = firstItems(20000);
    items.pop_back();
    measure(state, {"call", "GETTWOCOLUMNLIST", "0", "", items, "", ""}, noInput(), 19999);
}

BENCHMARK(BM_ListCommandNumeric)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BatchNumeric)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ListCommandAlphabetical)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BatchAlphabetical)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ListCommand20000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Call20000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
