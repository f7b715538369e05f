// pellam batch: one JSON array a line, calls in order in one library, one result object a line.
#include <gtest/gtest.h>

#include "tests/apps/program_runner.h"

namespace {

struct BatchLine {
    std::string input;
    std::string output;
};

// Feeds the lines (each followed by a line feed) and expects one output line per input line.
void expectBatch(const std::vector<BatchLine>& batch) {
    ProgramOptions options;
    std::string expected;
    for (const BatchLine& line : batch) {
        options.input += line.input + "\n";
        expected += line.output + "\n";
    }
    ProgramRun run = runPellam({"batch"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

TEST(BatchCommand, CallsShareOneLoadedLibrary) {
    expectBatch({
        {R"j(["PLSTRINGSETREGX"])j", R"j({"result": null, "out": []})j"},
        {R"j(["PLSTRINGSEARCH", "name.txt", "\\.&..&", 1])j", R"j({"result": "txt", "out": [6]})j"},
        {R"j(["PLSTRINGCOUNT", "a.c", "."])j", R"j({"result": 1, "out": []})j"},
        {R"j(["PLSTRINGSETCASESENSITIVE", 0])j", R"j({"result": null, "out": []})j"},
        {R"j(["PLSTRINGCOUNT", "Banana", "b"])j", R"j({"result": 1, "out": []})j"},
        {R"j(["PLSTRINGGETCOUNT"])j", R"j({"result": 1, "out": []})j"},
        {R"j(["PLSTRINGSEARCHR", "abcabc", "C", 0])j", R"j({"result": "Y", "out": [6]})j"},
    });
}

// A line that cannot be called gets an error object, nothing is called, and the batch goes on.
TEST(BatchCommand, BadLinesGetErrorsAndTheBatchGoesOn) {
    expectBatch({
        {R"j(["PLSTRINGSETREGX"])j", R"j({"result": null, "out": []})j"},
        {R"j(not json)j", R"j({"error": "invalid JSON: invalid value at column 1"})j"},
        {R"j(["PLSTRINGCOUNT", "a", "b")j", R"j({"error": "invalid JSON: expected ',' or ']' at column 27"})j"},
        {R"j(["PLSTRINGCOUNT"] x)j", R"j({"error": "invalid JSON: unexpected text after the value at column 19"})j"},
        {R"j({"name": "PLSTRINGCOUNT"})j", R"j({"error": "expected an array of the export's name and then its arguments"})j"},
        {R"j([])j", R"j({"error": "expected an array of the export's name and then its arguments"})j"},
        {R"j([7, "a"])j", R"j({"error": "expected an array of the export's name and then its arguments"})j"},
        {R"j(["NOPE", 1])j", R"j({"error": "unknown export 'NOPE' (pellam exports lists them)"})j"},
        {R"j(["PLSTRINGCOUNT", "a"])j",
         R"j({"error": "PLSTRINGCOUNT takes 2 arguments (text, search), got 1"})j"},
        {R"j(["PLSTRINGINSERT", "a", "b", "1"])j",
         R"j({"error": "argument 3 (position, int16) of PLSTRINGINSERT: expected an integer, got a text"})j"},
        {R"j(["PLSTRINGINSERT", "a", "b", 1.5])j",
         R"j({"error": "argument 3 (position, int16) of PLSTRINGINSERT: 1.5 is not an integer"})j"},
        {R"j(["PLSTRINGINSERT", "a", "b", 1e2])j",
         R"j({"error": "argument 3 (position, int16) of PLSTRINGINSERT: 1e2 is not an integer"})j"},
        {R"j(["PLSTRINGINSERT", "a", "b", 32768])j",
         R"j({"error": "argument 3 (position, int16) of PLSTRINGINSERT: 32768 is out of the 16-bit range -32768..32767"})j"},
        {R"j(["PLSTRINGINSERT", "a", "b", 123456789012345678901234567890])j",
         R"j({"error": "argument 3 (position, int16) of PLSTRINGINSERT: 123456789012345678901234567890 is out of the 16-bit range -32768..32767"})j"},
        {R"j(["PLSTRINGINSERT", "a", "b", null])j",
         R"j({"error": "argument 3 (position, int16) of PLSTRINGINSERT: expected an integer, got null"})j"},
        {R"j(["PLSTRINGINSERT", 5, "b", 1])j",
         R"j({"error": "argument 1 (text, text) of PLSTRINGINSERT: expected a text, got a number"})j"},
        {R"j(["PLSTRINGINSERT", "a\u0000b", "b", 1])j",
         R"j({"error": "argument 1 (text, text) of PLSTRINGINSERT: the text contains a zero byte, which would end it"})j"},
        {R"j(["PLSTRINGSEARCH", "a", "a", true])j",
         R"j({"error": "argument 3 (position, int16*) of PLSTRINGSEARCH: expected an integer, got a boolean"})j"},
        // None of the bad lines consumed the pattern flag.
        {R"j(["PLSTRINGCOUNT", "a.c", "."])j", R"j({"result": 3, "out": []})j"},
    });
}

// null passes a null pointer for a text or a pointer parameter.
TEST(BatchCommand, NullPointers) {
    expectBatch({
        {R"j(["PLSTRINGSEARCH", "abc", "b", null])j", R"j({"result": "", "out": [null]})j"},
        {R"j(["PLSTRINGSEARCH", null, "b", 1])j", R"j({"result": "", "out": [1]})j"},
        {R"j(["PLSTRINGINSERT", "abc", null, 1])j", R"j({"result": "abc", "out": []})j"},
        {R"j(["PLSTRINGCOUNT", "abc", null])j", R"j({"result": 0, "out": []})j"},
    });
}

// \u0000-\u00FF are single bytes; the output gives them back the same way, and UTF-8 stays UTF-8.
TEST(BatchCommand, TextsRoundTripByteExact) {
    expectBatch({
        {R"j(["PLSTRINGINSERT", "\u00e9t\u00C9", "", 1])j", R"j({"result": "\u00E9t\u00C9", "out": []})j"},
        {"[\"PLSTRINGINSERT\", \"\xc3\xa9\", \"\", 1]", "{\"result\": \"\xc3\xa9\", \"out\": []}"},
        {R"j(["PLSTRINGINSERT", "\u20ac \ud83d\ude00", "", 1])j",
         "{\"result\": \"\xe2\x82\xac \xf0\x9f\x98\x80\", \"out\": []}"},
        {R"j(["PLSTRINGINSERT", "\t\n\/\"\\\b\f\r\u001f", "", 1])j",
         R"j({"result": "\t\n/\"\\\b\f\r\u001F", "out": []})j"},
        {R"j(["PLSTRINGCOUNT", "\u00e9\u00e9", "\u00e9"])j", R"j({"result": 2, "out": []})j"},
        {R"j(["PLSTRINGINSERT", "\ud800", "", 1])j", R"j({"error": "invalid JSON: unpaired surrogate in \\u escape at column 21"})j"},
        {R"j(["PLSTRINGINSERT", "\ud800\u0041", "", 1])j", R"j({"error": "invalid JSON: unpaired surrogate in \\u escape at column 21"})j"},
        {R"j(["PLSTRINGINSERT", "\udc00", "", 1])j", R"j({"error": "invalid JSON: unpaired surrogate in \\u escape at column 21"})j"},
    });
}

// Blank lines are skipped, carriage returns before the line feed are ignored, and a last line
// without a line feed is still read.
TEST(BatchCommand, LineEndings) {
    ProgramOptions options;
    options.input = "[\"PLSTRINGCOUNT\", \"aa\", \"a\"]\r\n\n   \n[\"PLSTRINGGETCOUNT\"]";
    ProgramRun run = runPellam({"batch"}, options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "{\"result\": 2, \"out\": []}\n{\"result\": 2, \"out\": []}\n");
}

TEST(BatchCommand, EmptyInputGivesNoOutput) {
    ProgramRun run = runPellam({"batch"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
}

// Deeply nested input is refused with an error, not a stack overflow.
TEST(BatchCommand, DeepNestingIsAnError) {
    ProgramOptions options;
    options.input = std::string(100000, '[') + "\n[\"PLSTRINGGETCOUNT\"]\n";
    ProgramRun run = runPellam({"batch"}, options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "{\"error\": \"invalid JSON: nesting too deep at column 65\"}\n{\"result\": 0, \"out\": []}\n");
}

// A line past the 64 MB limit gets an error and the next line is read; a line that holds more
// values than any call takes is refused before they are all read.
TEST(BatchCommand, OversizedLinesAreRefusedAndTheBatchGoesOn) {
    std::string many = "[\"PLSTRINGCOUNT\"";
    for (int i = 0; i < 100000; ++i) many += ",[]";
    many += "]";
    const std::string input = "[\"PLSTRINGCOUNT\", \"" + std::string((64u << 20) + 10, 'a') + "\", \"a\"]\n" + many +
                              "\n[\"PLSTRINGCOUNT\", \"banana\", \"an\"]\n";
    ProgramRun run = runPellam({"batch"}, {input, {}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "{\"error\": \"the line is longer than 64 MB\"}\n"
              "{\"error\": \"invalid JSON: too many values at column 204\"}\n"
              "{\"result\": 2, \"out\": []}\n");
}

// A line of N bytes peaks under 4 N + 16 MB.
TEST(BatchCommand, MemoryStaysWithinASmallMultipleOfTheLine) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine make the figure meaningless";
#endif
    const std::size_t text = 45u << 20;
    const std::string input = "[\"PLSTRINGCOUNT\", \"" + std::string(text, 'a') + "\", \"a\"]\n";
    ProgramRun run = runPellam({"batch"}, {input, {}});
    EXPECT_EQ(run.out, "{\"result\": 32767, \"out\": []}\n") << run.err;
    EXPECT_LT(run.peakKilobytes, static_cast<long>((4 * input.size() + (16u << 20)) / 1024));
}

}  // namespace
