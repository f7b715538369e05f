// The parts under the dialog commands, in process: the deadline of DialogWatch on a clock the
// test moves, the option parser, and items as lines, line ends and positions.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/dialog_commands/dialog_watch.h"
#include "apps/dialog_commands/item_input.h"
#include "apps/dialog_commands/option_parser.h"

namespace {

using pellam::host::DialogWatch;

// Records what reaches it; its supplyInput answers true (input keeps coming).
struct RecordingPresenter : pellam::platform::Presenter {
    std::vector<std::string> calls;
    bool supplyInput(HWND dialog) override
    {
        calls.push_back("input " + std::to_string(dialog));
        return true;
    }
    void dialogShown(HWND dialog) override { calls.push_back("shown " + std::to_string(dialog)); }
    void dialogClosed(HWND dialog) override { calls.push_back("closed " + std::to_string(dialog)); }
};

TEST(DialogWatch, PassesEverythingOnUntilTheDeadlineThenCancelsEveryWaitingDialog)
{
    RecordingPresenter inner;
    DialogWatch::Clock::time_point now{};
    DialogWatch watch(inner, std::chrono::seconds(5), [&] { return now; });
    watch.dialogShown(7);
    EXPECT_TRUE(watch.supplyInput(7));
    now += std::chrono::milliseconds(4999);
    EXPECT_TRUE(watch.supplyInput(7));
    EXPECT_FALSE(watch.timedOut());
    now += std::chrono::milliseconds(1);
    // From the deadline on, the presenter below is not asked again: the waiting dialog (an inner
    // one first, then the outer) is sent Cancel.
    EXPECT_TRUE(watch.supplyInput(9));
    EXPECT_TRUE(watch.supplyInput(7));
    EXPECT_TRUE(watch.timedOut());
    watch.dialogClosed(7);
    EXPECT_EQ(inner.calls, (std::vector<std::string>{"shown 7", "input 7", "input 7", "closed 7"}));
    EXPECT_EQ(watch.dialogsShown(), 1);
}

TEST(DialogWatch, WithoutATimeoutNeverCancelsAndReadsDialogsAsTheyClose)
{
    RecordingPresenter inner;
    DialogWatch::Clock::time_point now{};
    DialogWatch watch(inner, std::nullopt, [&] { return now; });
    watch.onClose([&](HWND dialog) { inner.calls.push_back("read " + std::to_string(dialog)); });
    now += std::chrono::hours(24 * 365);
    EXPECT_TRUE(watch.supplyInput(3));
    watch.dialogClosed(3);
    EXPECT_FALSE(watch.timedOut());
    EXPECT_EQ(inner.calls, (std::vector<std::string>{"input 3", "read 3", "closed 3"}));
}

TEST(DialogOptionParser, ValuesFlagsRepeatsAndOperands)
{
    using pellam::host::OptionSpec;
    const OptionSpec title{"--title", OptionSpec::Kind::Value, "TEXT", ""};
    const OptionSpec wide{"--wide", OptionSpec::Kind::Flag, nullptr, ""};
    const OptionSpec on{"--on", OptionSpec::Kind::Repeated, "ITEM", ""};
    const OptionSpec* const specs[] = {&title, &wide, &on};
    const std::vector<std::string> words = {"a", "--title", "T1", "--on=x", "-", "--wide", "--on", "--y",
                                            "--title=T2", "--", "--wide", "--"};
    pellam::host::ParsedOptions parsed;
    std::string error;
    ASSERT_TRUE(pellam::host::parseOptions(words, specs, parsed, error)) << error;
    EXPECT_EQ(parsed.value("--title"), "T2");  // the last one given
    EXPECT_TRUE(parsed.has("--wide"));
    EXPECT_EQ(parsed.all("--on"), (std::vector<std::string>{"x", "--y"}));  // a value may start with "--"
    EXPECT_EQ(parsed.operands(), (std::vector<std::string>{"a", "-", "--wide", "--"}));

    struct Bad {
        std::vector<std::string> words;
        const char* error;
    };
    const Bad bad[] = {
        {{"--tilte", "x"}, "unknown option '--tilte'"},
        {{"--title"}, "--title needs a value (TEXT)"},
        {{"--wide=no"}, "--wide takes no value"},
    };
    for (const Bad& b : bad) {
        pellam::host::ParsedOptions p;
        EXPECT_FALSE(pellam::host::parseOptions(b.words, specs, p, error));
        EXPECT_EQ(error, b.error);
    }
}

TEST(DialogItemInput, LinesLineEndsAndPositions)
{
    using namespace pellam::host;
    struct Split {
        std::string text;
        std::vector<std::string> lines;
    };
    const Split splits[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\n\n", {"a\r", "b", ""}},
    };
    for (const Split& s : splits) EXPECT_EQ(splitLines(s.text), s.lines) << s.text;
    std::istringstream in("x\ny\n");
    EXPECT_EQ(itemsFromOperandsOrInput({}, in), (std::vector<std::string>{"x", "y"}));
    std::istringstream unused("x\n");
    EXPECT_EQ(itemsFromOperandsOrInput({"o"}, unused), (std::vector<std::string>{"o"}));

    EXPECT_EQ(toEditLineEnds("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(toEditLineEnds("\n"), "\r\n");
    EXPECT_EQ(fromEditLineEnds("a\r\nb\rc\r\n"), "a\nb\rc\n");

    const std::vector<std::string> items = {"b", "a", "b"};
    PositionFinder positions(items);
    EXPECT_EQ(positions.take("b"), 1u);
    EXPECT_EQ(positions.take("b"), 3u);
    EXPECT_EQ(positions.take("b"), 0u);
    EXPECT_EQ(positions.take("a"), 2u);
    EXPECT_EQ(positions.take("z"), 0u);
}

}  // namespace
