// The locate patterns: ".." any run, "@" any one character, the rest literal; whole values.
#include "script/locate_pattern.h"

#include <gtest/gtest.h>

namespace {

using pellam::script::matchesLocatePattern;
using pellam::script::prefixOfLocatePattern;

// Checks two functions over locate patterns: one decides whether a whole value fits a pattern, the
// other returns the fixed start of a pattern that is nothing but that start and runs. The rows
// cover empty runs, single dots taken literally, and runs that must stretch: in "mississippi",
// "..ss..pi" fits with the runs "mi" and "issip".
TEST(LocatePattern, MatchesWholeValues)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool ignoreCase;
        bool matches;
    };
    const Case cases[] = {
        {"apple", "apple", false, true},    {"apple", "app", false, false},    {"apple", "app..", false, true},
        {"apple", "..ple", false, true},    {"apple", "a..e", false, true},    {"apple", "a..x", false, false},
        {"apple", "@pple", false, true},    {"pple", "@pple", false, false},   {"apple", "APP..", false, false},
        {"apple", "APP..", true, true},     {"", "..", false, true},           {"", "", false, true},
        {"", "@", false, false},            {"a.b", "a.b", false, true},       {"axb", "a.b", false, false},
        {"aaab", "..ab", false, true},      {"abab", "..ab..ab", false, true}, {"mississippi", "..ss..pi", false, true},
        {"mississippi", "..ss..pa", false, false}, {"x", "....", false, true}, {"a.", "a...", false, true},
        {"abc", "a...", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesLocatePattern(c.text, c.pattern, c.ignoreCase), c.matches)
            << '"' << c.text << "\" ~ \"" << c.pattern << '"';
}

// The result is optional: ".." has an empty prefix, but "ab" has none because no run follows it.
// "a..." has none either, since its third dot is a literal character after the run.
TEST(LocatePattern, PrefixOnlyForAStartFollowedByRuns)
{
    EXPECT_EQ(prefixOfLocatePattern("ab.."), "ab");
    EXPECT_EQ(prefixOfLocatePattern("ab...."), "ab");
    EXPECT_EQ(prefixOfLocatePattern(".."), "");
    for (const char* none : {"ab", "a@..", "a..b..", "a...", "", "."})
        EXPECT_FALSE(prefixOfLocatePattern(none).has_value()) << none;
}

}  // namespace
