// pellam call: argument conversion, plain and JSON output, pointer parameters.
#include <gtest/gtest.h>

#include "tests/apps/program_runner.h"

namespace {

struct CallCase {
    std::vector<std::string> args;
    std::string out;
};

TEST(CallCommand, PrintsResultThenPointerParameters) {
    const CallCase cases[] = {
        {{"call", "PLSTRINGSEARCH", "The year is 1994.", "1994", "1"}, "Y\n13\n"},
        {{"call", "PLSTRINGSEARCH", "abcabc", "c", "7"}, "\n7\n"},
        {{"call", "PLSTRINGSEARCHR", "abcabc", "c", "0"}, "Y\n6\n"},
        {{"call", "PLSTRINGSEARCHR", "abcabc", "c", "-32768"}, "\n-32768\n"},
        {{"call", "PLSTRINGCOUNT", "banana", "an"}, "2\n"},
        {{"call", "PLSTRINGINSERT", "abc", "x", "+4"}, "abcx\n"},
        {{"call", "PLSTRINGREMOVE", "abcdef", "2", "3"}, "aef\n"},
        {{"call", "PLSTRINGREPLACE", "aXbXc", "X", "3", "-"}, "aXb-c\n"},
        {{"call", "PLSTRINGREPLACEALL", "a b c", " ", ""}, "abc\n"},
        {{"call", "PLSTRINGSTRIP", "  hi  ", " ", "0"}, "hi\n"},
        {{"call", "PLSTRINGSETREGX"}, "\n"},
        {{"call", "PLSTRINGSETCASESENSITIVE", "0"}, "\n"},
        {{"call", "PLSTRINGGETCOUNT"}, "0\n"},
        {{"call", "PLSTRINGINSERT", "", "--json", "1"}, "--json\n"},  // arguments are taken as given
        {{"call", "--", "PLSTRINGCOUNT", "aaa", "a"}, "3\n"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ProgramRun run = runPellam(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CallCommand, JsonOutputBeforeOrAfterTheSubcommand) {
    const CallCase cases[] = {
        {{"--json", "call", "PLSTRINGSEARCH", "abcabc", "c", "4"}, "{\"result\": \"Y\", \"out\": [6]}\n"},
        {{"call", "--json", "PLSTRINGSEARCH", "abcabc", "x", "4"}, "{\"result\": \"\", \"out\": [4]}\n"},
        {{"call", "--json", "PLSTRINGCOUNT", "banana", "a"}, "{\"result\": 3, \"out\": []}\n"},
        {{"call", "--json", "PLSTRINGSETREGX"}, "{\"result\": null, \"out\": []}\n"},
        {{"call", "--json", "PLSTRINGINSERT", "say \"hi\"\\", "", "1"},
         "{\"result\": \"say \\\"hi\\\"\\\\\", \"out\": []}\n"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ProgramRun run = runPellam(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// Control characters are escaped, valid UTF-8 passes through, other high bytes become \u00XX.
TEST(CallCommand, JsonTextsAreByteExact) {
    std::string text = std::string("tab\tnl\ncr\r\x01\x7f") + "\xc3\xa9" + "\xe9" + "\xe2\x82\xac" + "\xc0\xaf";
    ProgramRun run = runPellam({"--json", "call", "PLSTRINGINSERT", text, "", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"result\": \"tab\\tnl\\ncr\\r\\u0001\\u007F\xc3\xa9\\u00E9\xe2\x82\xac\\u00C0\\u00AF\", "
                       "\"out\": []}\n");
}

TEST(CallCommand, PlainOutputIsTheRawText) {
    std::string text = "a\tb\xe9";
    ProgramRun run = runPellam({"call", "PLSTRINGINSERT", text, "", "1"});
    EXPECT_EQ(run.out, text + "\n");
}

// Each call loads the library afresh: the pattern flag of one call does not reach the next.
TEST(CallCommand, EveryCallStartsFromFreshState) {
    ASSERT_EQ(runPellam({"call", "PLSTRINGSETREGX"}).exitCode, 0);
    EXPECT_EQ(runPellam({"call", "PLSTRINGCOUNT", "a.c", "."}).out, "1\n");
}

TEST(CallCommand, FindsTheLibraryBesideTheProgram) {
    ProgramOptions options;
    options.environment["PELLAM_LIBRARY"] = std::nullopt;
    ProgramRun run = runPellam({"call", "PLSTRINGCOUNT", "banana", "an"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "2\n");
    options.environment["PELLAM_LIBRARY"] = "";  // empty counts as not set
    EXPECT_EQ(runPellam({"call", "PLSTRINGCOUNT", "banana", "an"}, options).out, "2\n");
}

}  // namespace
