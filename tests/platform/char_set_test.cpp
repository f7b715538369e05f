// The named blank sets: which bytes each part of the system treats as a blank.
#include "platform/kernel/char_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pellam::platform::CharSet;

TEST(CharSet, NamedSetsHoldExactlyTheirBlanks)
{
    struct Case {
        const char* name;
        const CharSet& set;
        std::string members;
    };
    // The strings are built from literals and stop at the terminating zero, so byte 0 must be in
    // none of the sets.
    const Case cases[] = {
        {"edit word breaks", pellam::platform::kEditWordBreaks, " \t\r\n"},
        {"script line blanks", pellam::platform::kScriptLineBlanks, " \t\r\f\v"},
        {"C white space", pellam::platform::kCWhiteSpace, " \t\n\v\f\r"},
        {"declaration blanks", pellam::platform::kDeclarationBlanks, std::string(" \t\xA0\x89")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting in an int lets the loop reach 255 and stop. Where char is signed, bytes from
        // 128 up become negative, so \xA0 and \x89 also test contains() with negative values.
        for (int b = 0; b < 256; ++b) {
            const char ch = static_cast<char>(b);
            EXPECT_EQ(c.set.contains(ch), c.members.find(ch) != std::string::npos) << "byte " << b;
        }
    }
}

}  // namespace
