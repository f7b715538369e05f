// StrTokenizer: splitting at delimiter sets, with and without skipping runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strings/str.h"
#include "strings/str_tokenizer.h"

using pellam::Str;
using pellam::StrTokenizer;

namespace {

std::vector<std::string> split(const char* text, const char* delimiters, bool skipRuns)
{
    StrTokenizer tokens(text, delimiters);
    tokens.skipRuns = skipRuns;
    std::vector<std::string> out;
    Str token;
    while (tokens.nextToken(token)) out.emplace_back(token.text());
    return out;
}

using Tokens = std::vector<std::string>;

}  // namespace

TEST(StrTokenizer, Splits)
{
    const struct {
        const char* text;
        const char* delimiters;
        bool skipRuns;
        Tokens expected;
    } cases[] = {
        {"one\ntwo\n", "\n", true, {"one", "two", ""}},
        {"one\ntwo\n", "\n", false, {"one", "two", ""}},
        {"a\t\tb", "\t", false, {"a", "", "b"}},
        {"a\t\tb", "\t", true, {"a", "b"}},
        {",,a", ",", true, {"a"}},
        {",,a", ",", false, {"", "", "a"}},
        {",a", ",", false, {"", "a"}},
        {"a,,b", ",", false, {"a", "", "b"}},
        {"a,b,", ",", true, {"a", "b", ""}},
        {"a,b,", ",", false, {"a", "b", ""}},
        {"a,,", ",", true, {"a", ""}},
        {"a,,", ",", false, {"a", "", ""}},
        {",", ",", false, {"", ""}},
        {",", ",", true, {""}},
        {"", ",", true, {}},
        {"", ",", false, {}},
        {nullptr, ",", true, {}},
        {"abc", "", true, {"abc"}},
        {"abc", nullptr, false, {"abc"}},
        {"a b\tc", " \t", true, {"a", "b", "c"}},
        {"x\t1\ny\t2", "\n", true, {"x\t1", "y\t2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + (c.skipRuns ? " skipping runs" : ""));
        EXPECT_EQ(split(c.text, c.delimiters, c.skipRuns), c.expected);
    }
}

TEST(StrTokenizer, LeavesOutUnchangedAtTheEnd)
{
    StrTokenizer tokens("a", ",");
    Str out("before");
    EXPECT_TRUE(tokens.nextToken(out));
    EXPECT_STREQ(out.text(), "a");
    out = "kept";
    EXPECT_FALSE(tokens.nextToken(out));
    EXPECT_STREQ(out.text(), "kept");
    EXPECT_FALSE(tokens.nextToken(out));

    StrTokenizer none("", ",");
    EXPECT_FALSE(none.nextToken(out));
    EXPECT_STREQ(out.text(), "kept");
}

TEST(StrTokenizer, TokensGoThroughAssignAndKeepTheOutFlagAndCapacity)
{
    Str fixed(3, 0);
    fixed.setCaseSensitive(0);
    StrTokenizer tokens("abcdef,gh", ",");
    EXPECT_TRUE(tokens.nextToken(fixed));
    EXPECT_STREQ(fixed.text(), "abc");  // a fixed out cuts
    EXPECT_TRUE(tokens.nextToken(fixed));
    EXPECT_STREQ(fixed.text(), "gh");
    EXPECT_FALSE(fixed.isCaseSensitive());
}
