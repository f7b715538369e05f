// Tests of the method-block marker lines and the object and method fields of a begin marker.
#include <gtest/gtest.h>

#include "assistant/method_markers.h"

namespace pellam {
namespace {

TEST(MethodMarkers, LinesMustStartWithTheMarkerExactly)
{
    struct Case {
        const char* line;
        bool begin;
        bool end;
    } cases[] = {
        {";|BeginMethod|#Form1|Uses|", true, false},
        {";|BeginMethod|", true, false},
        {";|BeginMethod", false, false},
        {";|beginmethod|#Form1|Uses|", false, false},
        {" ;|BeginMethod|#Form1|Uses|", false, false},
        {";|EndMethod|", false, true},
        {";|EndMethod|trailing text", false, true},
        {";|ENDMETHOD|", false, false},
        {"\t;|EndMethod|", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(isBeginMarkerLine(c.line), c.begin);
        EXPECT_EQ(isEndMarkerLine(c.line), c.end);
    }
    EXPECT_FALSE(isBeginMarkerLine(nullptr));
    EXPECT_FALSE(isEndMarkerLine(nullptr));
}

TEST(MethodMarkers, FirstTwoFieldsNameObjectAndMethod)
{
    struct Case {
        const char* line;
        const char* object;
        const char* method;
    } cases[] = {
        {";|BeginMethod|#Form1|Uses|", "#Form1", "Uses"},
        {";|BeginMethod|#Form1|Uses", "#Form1", "Uses"},
        {";|BeginMethod|||#Form1||||Type|||", "#Form1", "Type"},  // leading and repeated "|" skipped
        {";|BeginMethod|#Page2.#Box3|pushButton|var eventInfo Event|", "#Page2.#Box3", "pushButton"},
        {";|BeginMethod|#Form1", "#Form1", ""},
        {";|BeginMethod|#Form1|", "#Form1", ""},
        {";|BeginMethod|", "", ""},
        {";|BeginMethod||||", "", ""},
        {";|BeginMethod|a b|uses extra|", "a b", "uses extra"},
        {"not a marker|x|y", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MethodHeader header = parseBeginMarkerLine(c.line);
        EXPECT_STREQ(header.object.text(), c.object);
        EXPECT_STREQ(header.method.text(), c.method);
    }
}

}  // namespace
}  // namespace pellam
