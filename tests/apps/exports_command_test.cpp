// pellam exports: every known export with its signature, as text and as JSON lines.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/apps/program_runner.h"

namespace {

const char* const stringExports[] = {
    "PLSTRINGSETREGX() -> none",
    "PLSTRINGSETCASESENSITIVE(int16 flag) -> none",
    "PLSTRINGGETCOUNT() -> int16",
    "PLSTRINGCOUNT(text text, text search) -> int16",
    "PLSTRINGREPLACEALL(text text, text search, text replacement) -> text",
    "PLSTRINGREPLACE(text text, text search, int16 position, text replacement) -> text",
    "PLSTRINGINSERT(text text, text insertion, int16 position) -> text",
    "PLSTRINGREMOVE(text text, int16 position, int16 count) -> text",
    "PLSTRINGSEARCH(text text, text search, int16* position) -> text",
    "PLSTRINGSEARCHR(text text, text search, int16* position) -> text",
    "PLSTRINGSTRIP(text text, text set, int16 mode) -> text",
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

TEST(ExportsCommand, ListsEverySignatureOnItsOwnLine) {
    ProgramRun run = runPellam({"exports"});
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> listed = lines(run.out);
    for (const char* signature : stringExports) {
        SCOPED_TRACE(signature);
        int found = 0;
        for (const std::string& line : listed)
            found += line.rfind(std::string(signature) + "  ", 0) == 0;
        EXPECT_EQ(found, 1);
    }
}

// Listing needs no library.
TEST(ExportsCommand, WorksWithoutTheLibrary) {
    ProgramOptions options;
    options.environment["PELLAM_LIBRARY"] = "/nonexistent/libpellam.so";
    ProgramRun run = runPellam({"exports"}, options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(lines(run.out).size(), lines(runPellam({"exports"}).out).size());
}

TEST(ExportsCommand, JsonLinesDescribeTypes) {
    ProgramRun run = runPellam({"--json", "exports"});
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> listed = lines(run.out);
    EXPECT_EQ(listed.size(), lines(runPellam({"exports"}).out).size());
    bool found = false;
    for (const std::string& line : listed)
        found = found || line == "{\"name\": \"PLSTRINGSEARCH\", \"result\": \"text\", \"params\": [{\"name\": "
                                 "\"text\", \"type\": \"text\"}, {\"name\": \"search\", \"type\": \"text\"}, "
                                 "{\"name\": \"position\", \"type\": \"int16*\"}], \"summary\": "
                                 "\"\\\"Y\\\" or the matched text when found from position on (updated), else "
                                 "empty\"}";
    EXPECT_TRUE(found) << run.out;
}

}  // namespace
