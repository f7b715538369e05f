// Wildcard matching of file names: "*", "?", the extension rules, and case.
#include "platform/kernel/file_mask_match.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pellam::platform::matchesFileMask;

TEST(FileMaskMatch, Wildcards)
{
    struct Case {
        const char* spec;
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        // Literal names and case.
        {"A.TXT", "a.txt", true},
        {"a.txt", "A.TXT", true},
        {"a.txt", "a.txt2", false},
        {"a.txt", "xa.txt", false},
        {"README", "readme", true},
        // "*".
        {"*.TXT", "a.txt", true},
        {"*.TXT", "notes.Txt", true},
        {"*.TXT", "a.txt.bak", false},
        {"*.TXT", "archive.tar.txt", true},
        {"*.TXT", "txt", false},
        {"*", "anything.at.all", true},
        {"*", "", true},
        {"a*", "a", true},
        {"*z", "xyz", true},
        {"*z", "zyx", false},
        {"d*a*b", "daaab", true},
        {"d*a*b", "daaac", false},
        // Without "*" a name longer than the mask, or shorter than its letters, never matches.
        {"ab??", "ab", true},
        {"ab??", "abcd", true},
        {"ab??", "abcde", false},
        {"ab?d", "ab", false},
        // "?": one character, never ".", or none at the end or before the name's ".".
        {"?.TXT", "a.txt", true},
        {"?.TXT", "ab.txt", false},
        {"??.TXT", "a.txt", true},
        {"data?.db", "data.db", true},
        {"data?.db", "data1.db", true},
        {"data?.db", "data12.db", false},
        {"data??.db", "data12.db", true},
        {"BA??.TXT", "bar.txt", true},
        {"??AR.TXT", "bar.txt", false},
        {"?BAR.TXT", "bar.txt", false},
        {"a?c", "abc", true},
        {"a?c", "a.c", false},
        {"a?c", "ac", false},
        {"abc?", "abc", true},
        {"abc???", "abc", true},
        {"a.t??", "a.t", true},
        {"a.t??", "a.txt", true},
        {"a.t??", "a.txtx", false},
        // A final ".*" also matches no extension; a final "." only names without ".".
        {"*.*", "readme", true},
        {"*.*", "a.txt", true},
        {"*.*", "a.b.c", true},
        {"readme.*", "README", true},
        {"readme.*", "readme.md", true},
        {"readme.*", "readmes", false},
        {"*.", "readme", true},
        {"*.", "a.txt", false},
        {"abc.", "abc", true},
        {"abc.", "abcd", false},
        // Dots alone are names.
        {".", ".", true},
        {"..", "..", true},
        {"..", ".", false},
        {".", "a", false},
        // Bytes above 127 compare exactly.
        {"\xC4.txt", "\xC4.TXT", true},
        {"\xC4.txt", "\xE4.txt", false},
        {"", "", true},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " ~ " + c.name);
        EXPECT_EQ(matchesFileMask(c.spec, c.name), c.expected);
    }
}

TEST(FileMaskMatch, ManyStarsNeedNoBacktracking)
{
    // Two hundred "*a" and a final "b": backtracking would try exponentially many splits of the
    // name; the match is decided in one pass per spec character.
    std::string spec;
    for (int i = 0; i < 200; ++i) spec += "*a";
    spec += "b";
    EXPECT_FALSE(matchesFileMask(spec, std::string(255, 'a')));
    EXPECT_FALSE(matchesFileMask(spec, std::string(150, 'a') + "b"));
    EXPECT_TRUE(matchesFileMask(spec, std::string(254, 'a') + "b"));
    EXPECT_TRUE(matchesFileMask(spec, std::string(200, 'a') + "B"));
}

}  // namespace
