// WildcardMatch: host wildcard texts matched against whole texts, with and without regard to case.
#include <gtest/gtest.h>

#include <string>

#include "strings/wildcard_match.h"

namespace {

struct Case {
    const char* pattern;
    const char* text;
    bool caseSensitive;
    bool matches;
};

TEST(WildcardMatchTest, MatchesWholeTextsByTheHostRules)
{
    const Case cases[] = {
        {"bolt", "bolt", true, true},
        {"bolt", "bolts", true, false},  // the whole text, not a part of it
        {"bolt", "a bolt", true, false},
        {"b..", "bolt", true, true},
        {"..l..", "bolt", true, true},
        {"..x", "axbx", true, true},  // the run backtracks to the last x
        {"..x", "axb", true, false},
        {"b@lt", "bolt", true, true},
        {"b@lt", "bollt", true, false},
        {"@@@@", "bolt", true, true},
        {"@@@", "bolt", true, false},
        {"BOLT", "bolt", true, false},
        {"BOLT", "bolt", false, true},
        {"G..", "gear", false, true},
        {"G..", "gear", true, false},
        {"..", "", true, true},  // ".." alone takes nothing
        {"....", "", true, true},
        {"@", "", true, false},
        {"a", "", true, false},
        {"..", "line\nbreak", true, false},  // as everywhere in the dialect: no run takes a line feed
        {"line", "line\nbreak", true, false},  // the end anchor before a line feed is not the end
        {"line\n..", "line\nbreak", true, true},
    };
    for (const Case& c : cases) {
        pellam::WildcardMatch match(c.pattern);
        const std::string text = c.text;
        EXPECT_EQ(match.matches(text.data(), text.size(), c.caseSensitive), c.matches)
            << '"' << c.pattern << "\" against \"" << c.text << '"' << (c.caseSensitive ? " with case" : "");
    }
}

TEST(WildcardMatchTest, PatternsTheDialectRefusesMatchNothing)
{
    for (const char* pattern : {"", "*a", "+", "?x"}) {
        pellam::WildcardMatch match(pattern);
        EXPECT_FALSE(match.isValid()) << pattern;
        EXPECT_FALSE(match.matches("a", 1, true)) << pattern;
        EXPECT_FALSE(match.matches("", 0, true)) << pattern;
    }
    EXPECT_FALSE(pellam::WildcardMatch(std::string(40000, '@')).isValid());
}

}  // namespace
