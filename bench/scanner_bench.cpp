// The declaration scanner on generated documents of 100000 and 200000 source lines with a
// 67-method list: one document object named, every object's Uses and Type blocks collected, and a
// document of nothing but Uses blocks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assistant/declaration_scanner.h"

namespace {

// 67 methods in the host library's naming style, with declarations that use the array aliases.
std::vector<std::string> methodNames()
{
    const char* groups[] = {"Dlg", "String", "Com", "SetProp", "Convert", "Locate", "Text", "File"};
    std::vector<std::string> names;
    for (int i = 0; names.size() < 67; ++i)
        names.push_back(std::string("tk") + groups[i % 8] + "_Action" + std::to_string(i));
    return names;
}

std::string declarationOf(const std::string& name, int i)
{
    const char* kinds[] = {"var items tkArrayString", "var flags tkDynArrayLogical", "title String",
                           "var n tkArrayLongint"};
    const char* results[] = {" Logical", " SmallInt", "", " String"};
    return name + "(" + kinds[i % 4] + ", var selection String)" + results[i % 4];
}

std::string methodList()
{
    std::string list;
    const std::vector<std::string> names = methodNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        list += names[i] + "\n" + declarationOf(names[i], static_cast<int>(i)) + "\n";
    return list;
}

// Objects of 40 methods of 20 lines each; every object has a Uses block of ten declarations and a
// Type block; one line in four calls a library method.
std::string writeSource(int lines)
{
    const std::vector<std::string> names = methodNames();
    std::string path =
        (std::filesystem::temp_directory_path() / ("pellam-scanner-bench-" + std::to_string(lines) + ".txt")).string();
    std::ofstream out(path, std::ios::binary);
    int written = 0;
    for (int object = 0; written < lines; ++object) {
        const std::string id = object == 0 ? "#Form1" : "#Box" + std::to_string(object);
        out << ";|BeginMethod|" << id << "|Uses|\nUses ObjectPAL\n";
        for (int d = 0; d < 10; ++d) out << '\t' << declarationOf(names[(object * 7 + d) % 67], d) << '\n';
        out << "\tmine(var a String) Logical\nendUses\n;|EndMethod|\n";
        out << ";|BeginMethod|" << id << "|Type|\nType\n\tMyArray = Array[] String\nendType\n;|EndMethod|\n";
        written += 21;
        for (int m = 0; m < 40 && written < lines; ++m) {
            out << ";|BeginMethod|" << id << "|method" << m << "|\nmethod method" << m
                << "(var eventInfo Event)\nvar\n";
            for (int l = 0; l < 16; ++l) {
                if (l % 4 == 0)
                    out << "\tok = " << names[(object + m * 3 + l) % 67] << "(\"Title\", items, True)\n";
                else
                    out << "\tcounter = counter + " << l << " ; keeps the total for the report\n";
            }
            out << "endMethod\n;|EndMethod|\n";
            written += 20;
        }
    }
    return path;
}

// Nothing but Uses blocks of one object each, every one declaring a known method, so that the
// collected Uses text reaches its maximum length and is cleaned again after every block.
std::string writeUsesBlocks(int lines)
{
    const std::vector<std::string> names = methodNames();
    std::string path =
        (std::filesystem::temp_directory_path() / ("pellam-scanner-bench-uses-" + std::to_string(lines) + ".txt")).string();
    std::ofstream out(path, std::ios::binary);
    for (int written = 0, object = 0; written < lines; written += 6, ++object) {
        out << ";|BeginMethod|#Box" << object << "|Uses|\nUses ObjectPAL\n\t" << declarationOf(names[object % 67], object)
            << "\n\tmine" << object << "(var a String) Logical\nendUses\n;|EndMethod|\n";
    }
    return path;
}

void scanBenchmark(benchmark::State& state, const char* objectName, bool onlyUsesBlocks = false)
{
    const int lines = static_cast<int>(state.range(0));
    const std::string path = onlyUsesBlocks ? writeUsesBlocks(lines) : writeSource(lines);
    const std::string list = methodList();
    pellam::DeclarationScanner scanner;
    for (auto _ : state) benchmark::DoNotOptimize(scanner.scan(path.c_str(), list.c_str(), objectName, false).text());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["uses_chars"] = scanner.usesText().length();
    std::filesystem::remove(path);
}

void BM_Scan_OneObject(benchmark::State& state) { scanBenchmark(state, "#Form1"); }
void BM_Scan_AllObjects(benchmark::State& state) { scanBenchmark(state, ""); }

void BM_Scan_UsesBlocksOnly(benchmark::State& state) { scanBenchmark(state, "", true); }

BENCHMARK(BM_Scan_OneObject)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_AllObjects)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_UsesBlocksOnly)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
