// translateWildcards: the five replacement steps from host wildcards to the pattern dialect.
#include <gtest/gtest.h>

#include <string>

#include "strings/wildcards.h"

namespace {

using pellam::Str;
using pellam::translateWildcards;

struct WildcardCase {
    const char* host;
    const char* pattern;
};

TEST(TranslateWildcards, StepsInOrder) {
    const WildcardCase cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"\\.&..&", "\\.@.*@"},  // marks around any run
        {"a..b", "a.*b"},
        {"...", ".*."},          // scanning continues after the inserted ".*"
        {"....", ".*.*"},
        {"@", "."},
        {"@@", ".."},            // a host "@" becomes one character, never a mark
        {"&", "@"},
        {"a&&", "a@@"},
        {"&@&", "@.@"},
        {"^^a", "^a"},
        {"^^a^^", "^a^^"},       // the first "^^" only
        {"^^^", "^^"},
        {"a++", "a+"},
        {"a+++", "a++"},         // continues after the "+" it wrote
        {"a++++", "a++"},
        {"[0-9]+", "[0-9]+"},    // everything else passes unchanged
        {"*?$\\[]", "*?$\\[]"},
        {"A..Z", "A.*Z"},
    };
    for (const WildcardCase& c : cases) {
        SCOPED_TRACE(c.host);
        Str result = translateWildcards(Str(c.host));
        EXPECT_STREQ(result.text(), c.pattern);
    }
}

TEST(TranslateWildcards, LeavesItsArgumentAndCaseAlone) {
    Str host("a..&b&");
    host.setCaseSensitive(0);
    Str result = translateWildcards(host);
    EXPECT_STREQ(result.text(), "a.*@b@");
    EXPECT_STREQ(host.text(), "a..&b&");
    EXPECT_FALSE(host.isCaseSensitive());
    EXPECT_TRUE(result.isCaseSensitive());
}

// The steps never lengthen the text, so the longest text translates whole.
TEST(TranslateWildcards, LongestTextTranslatesWhole) {
    std::string host(Str::MaxLength, '.');
    Str result = translateWildcards(Str(host.c_str()));
    std::string expected;
    for (int i = 0; i < Str::MaxLength / 2; ++i)
        expected += ".*";
    expected += '.';
    EXPECT_EQ(std::string(result.text()), expected);
}

}  // namespace
