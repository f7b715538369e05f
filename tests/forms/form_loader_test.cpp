// The form file's loader: what a good form yields, and for each kind of malformed form the
// file:line:column and message of its load error.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "forms/form_definition.h"
#include "forms/forms.h"
#include "script/module.h"

namespace {

using pellam::forms::FormDefinition;
using pellam::forms::ObjectKind;

// One well-formed text is loaded and its objects, ids and methods are checked, then a table of
// broken texts is loaded one by one and the resulting error text is compared. Both paths go
// through loadFormText with an interpreter of their own. The good text has the two parts of a form
// file: nested objects closed by 'end', then method blocks between marker lines that name the
// object and the method. Line breaks and indentation in the broken texts matter, since the
// expected positions are counted from them.
const char* const kGood =
    "; a comment before the form\n"
    "form #Assist\n"
    "    caption \"Vuvirar Assistant\"\n"
    "    position 20, 10\n"
    "    size 300, 200\n"
    "    page #Page1\n"
    "        text Heading\n"
    "            position 10, 5\n"
    "            size 200, 10\n"
    "            text \"Vuvirar Interface Definitions\"\n"
    "            align center\n"
    "        end\n"
    "        radio MethodInclude\n"
    "            id 500\n"
    "            position 10, 20\n"
    "            size 200, 30\n"
    "            item \"All\", \"Include All Methods\"\n"
    "            item \"Some\", \"Include Only Referenced Methods\", 510\n"
    "            value \"Some\"\n"
    "        end\n"
    "        button SelectFile\n"
    "            position 10, 60\n"
    "            size 100, 14\n"
    "            text \"Select File to Update\"\n"
    "            default yes\n"
    "        end\n"
    "    end\n"
    "end\n"
    ";|BeginMethod|#Assist|Var|\n"
    "Var\n"
    "    chosen String\n"
    "endVar\n"
    ";|EndMethod|#Assist|Var|\n"
    ";|BeginMethod|#Assist|open|\n"
    "method open(var eventInfo Event)\n"
    "    chosen = MethodInclude.value\n"
    "endMethod\n"
    ";|EndMethod|#Assist|open|\n"
    ";|BeginMethod|SelectFile|pushButton|\n"
    "method pushButton(var eventInfo Event)\n"
    "    helper()\n"
    "endMethod\n"
    ";|EndMethod|SelectFile|pushButton|\n"
    ";|BeginMethod|SelectFile|helper|\n"
    "method helper()\n"
    "endMethod\n"
    ";|EndMethod|SelectFile|helper|\n"
    ";|BeginMethod|#Page1|pushButton|\n"
    "method pushButton(var eventInfo Event)\n"
    "endMethod\n"
    ";|EndMethod|#Page1|pushButton|\n";

TEST(FormLoader, ReadsObjectsPropertiesAndMethods)
{
    pellam::forms::installForms();
    std::ostringstream out;
    pellam::script::Interpreter interp(out);
    FormDefinition def = pellam::forms::loadFormText(interp, "assist.fsl", kGood);
    const auto& objects = def.file.objects;
    // Objects stand in one flat list in file order: form 0, page 1, heading 2, radio 3, button 4.
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0].kind, ObjectKind::Form);
    EXPECT_EQ(objects[0].text, "Vuvirar Assistant");
    EXPECT_EQ(objects[0].x, 20);
    // The second number of size is the height, so 300, 200 gives cy 200.
    EXPECT_EQ(objects[0].cy, 200);
    EXPECT_EQ(objects[1].kind, ObjectKind::Page);
    EXPECT_EQ(objects[2].name, "Heading");
    EXPECT_EQ(objects[2].align, "center");
    // The parent is an index into the same list, here that of the page.
    EXPECT_EQ(objects[2].parent, 1);
    // Neither the form nor the page before it has used up a number of this sequence.
    EXPECT_EQ(objects[2].id, 1000);  // the first free id
    const auto& radio = objects[3];
    EXPECT_EQ(radio.id, 500);
    ASSERT_EQ(radio.items.size(), 2u);
    EXPECT_EQ(radio.items[0].label, "Include All Methods");
    // An item without a number takes the next free id after the heading's 1000, while the second
    // item keeps its own 510. The button then continues with 1002.
    EXPECT_EQ(radio.items[0].id, 1001);
    EXPECT_EQ(radio.items[1].id, 510);
    // The value is the first text of an item, not the label shown beside it.
    EXPECT_EQ(radio.value, "Some");
    EXPECT_TRUE(objects[4].isDefault);
    EXPECT_EQ(objects[4].id, 1002);
    // The form's methods keep their names; an object's stand under the object.
    const auto& module = *def.module;
    // Names are looked up in lower case here. Blocks marked #Assist belong to the form and get no
    // prefix, while #Page1 gives the prefix page1 without its #.
    EXPECT_NE(module.method("open"), nullptr);
    EXPECT_NE(module.method("selectfile.pushbutton"), nullptr);
    EXPECT_NE(module.method("page1.pushbutton"), nullptr);
    // Both pushButton methods belong to objects, so none may appear under the bare name, where it
    // would pass for a method of the form.
    EXPECT_EQ(module.method("pushbutton"), nullptr);
    // methodFor takes the object and the method separately and accepts the object's name as the
    // file spells it.
    EXPECT_NE(module.methodFor("SelectFile", "helper"), nullptr);
    // The Var block of the form declares variables of the whole module, which is how open can
    // assign to chosen.
    EXPECT_EQ(module.globals.count("chosen"), 1u);
}

// One broken text with the error it must give; the name only labels a failure in the test's
// output.
struct BadForm {
    const char* name;
    std::string text;
    std::string error;  // the whole what() of the LoadError
};

std::string form(const std::string& body) { return "form F\n" + body + "end\n"; }

TEST(FormLoader, EveryErrorNamesFileLineAndColumn)
{
    pellam::forms::installForms();
    // Lines and columns count from 1. In '  position "a", 2' two blanks, eight letters and a blank
    // put the quote at column 12. A missing value is reported just past the end of its line, an
    // unclosed text at its opening quote and a bad escape at its backslash. Duplicates are
    // reported at the second use, and names are compared without regard to case or a leading #.
    // Faults of a whole object, such as a radio without items, point to the line that opens it.
    // Errors inside methods keep the line numbers of the whole file.
    const BadForm cases[] = {
        {"empty file", "", "bad.fsl:1:1: expected 'form NAME': the file declares no form"},
        {"methods before the form", ";|BeginMethod|F|open|\n;|EndMethod|F|open|\n",
         "bad.fsl:1:1: expected 'form NAME' before the first method block"},
        {"something else first", "button B\nend\n", "bad.fsl:1:1: expected 'form NAME', found 'button'"},
        {"form without a name", "form\nend\n", "bad.fsl:1:6: expected the form's name"},
        {"unknown property", form("  colour 3\n"), "bad.fsl:2:3: a form has no property 'colour'"},
        {"property of another kind", form("  button B\n    caption \"x\"\n  end\n"),
         "bad.fsl:3:5: a button has no property 'caption'"},
        {"a text where a number goes", form("  position \"a\", 2\n"),
         "bad.fsl:2:12: expected a whole number for position, found 'a'"},
        {"a missing value", form("  size 10\n"), "bad.fsl:2:10: expected a whole number for size"},
        {"no comma", form("  size 10 20\n"), "bad.fsl:2:11: expected ',' between the values of size"},
        {"too many values", form("  size 10, 20, 30\n"), "bad.fsl:2:14: unexpected ',' after the values of size"},
        {"not a logical", form("  visible maybe\n"), "bad.fsl:2:11: expected True or False for visible, found 'maybe'"},
        {"an unclosed text", form("  caption \"abc\n"), "bad.fsl:2:11: expected '\"' to end the text"},
        {"a bad escape", form("  caption \"a\\qb\"\n"), "bad.fsl:2:13: unknown escape \\q in a text"},
        {"a stray character", form("  size 10, 20 @\n"), "bad.fsl:2:15: unexpected character '@'"},
        {"a name used twice", form("  button B\n  end\n  text b\n  end\n"),
         "bad.fsl:4:8: the name b is used twice (first at line 2)"},
        {"an id used twice", form("  button B\n    id 7\n  end\n  button C\n    id 7\n  end\n"),
         "bad.fsl:6:8: the control id 7 is used twice"},
        {"an id out of range", form("  button B\n    id 40000\n  end\n"), "bad.fsl:3:8: a control id is 1 to 32767"},
        {"a page in a page", form("  page P\n    page Q\n    end\n  end\n"), "bad.fsl:3:5: a page stands only in the form"},
        {"an object in a button", form("  button B\n    text T\n    end\n  end\n"),
         "bad.fsl:3:5: a button holds no objects (expected 'end' for B)"},
        {"a missing end", "form F\n  button B\n", "bad.fsl:2:3: expected 'end' for the button B before the end of the file"},
        {"a missing end before the methods", "form F\n  button B\n;|BeginMethod|F|open|\n;|EndMethod|F|open|\n",
         "bad.fsl:3:1: expected 'end' for the button B opened at line 2 before the method blocks"},
        {"code after the form", "form F\nend\nmessage(1)\n",
         "bad.fsl:3:1: expected 'method', 'proc', 'var', 'const', 'type' or 'uses', found 'message'"},
        {"code between the form and its blocks", form("") + "message(1)\n;|BeginMethod|F|open|\n;|EndMethod|F|open|\n",
         "bad.fsl:3:1: expected \";|BeginMethod|\": code outside every block"},
        {"a radio without items", form("  radio R\n  end\n"), "bad.fsl:2:3: the radio field R needs at least one 'item'"},
        {"a value that is no item", form("  list L\n    item \"a\"\n    value \"b\"\n  end\n"),
         "bad.fsl:2:3: the value \"b\" of L is none of its items"},
        {"a half-bound field", form("  field X\n    table \"t.db\"\n  end\n"),
         "bad.fsl:2:3: the field X needs both 'table' and 'field' to be bound"},
        {"a table frame without columns", form("  tableFrame T\n    table \"t.db\"\n  end\n"),
         "bad.fsl:2:3: the table frame T needs at least one 'column'"},
        {"a block of no object", form("") + ";|BeginMethod|Nobody|open|\nmethod open(var eventInfo Event)\nendMethod\n;|EndMethod|Nobody|open|\n",
         "bad.fsl:3:1: the form has no object Nobody"},
        {"an event method without eventInfo", form("  button B\n  end\n") +
             ";|BeginMethod|B|pushButton|\nmethod pushButton()\nendMethod\n;|EndMethod|B|pushButton|\n",
         "bad.fsl:6:1: expected method pushButton(var eventInfo Event)"},
        {"a method twice for one object", form("  button B\n  end\n") +
             ";|BeginMethod|B|m|\nmethod m()\nendMethod\n;|EndMethod|B|m|\n;|BeginMethod|#B|m|\nmethod m()\nendMethod\n;|EndMethod|#B|m|\n",
         "bad.fsl:10:1: the method m is defined twice"},
        {"a syntax error in a method", form("") + ";|BeginMethod|F|open|\nmethod open(var eventInfo Event)\n  if x message(1) endIf\nendMethod\n;|EndMethod|F|open|\n",
         "bad.fsl:5:8: expected 'then' after the condition, found 'message'"},
        {"a call of nothing known", form("") + ";|BeginMethod|F|open|\nmethod open(var eventInfo Event)\n  nothing()\nendMethod\n;|EndMethod|F|open|\n",
         "bad.fsl:5:3: unknown method or procedure 'nothing'"},
    };
    // The cases are independent, so a new one can be added anywhere in the table.
    for (const BadForm& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        // A new interpreter for each case keeps whatever a failed load left in one from
        // influencing the next.
        pellam::script::Interpreter interp(out);
        try {
            pellam::forms::loadFormText(interp, "bad.fsl", c.text);
            // Reached only when the load throws nothing. The failure is recorded without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const pellam::script::LoadError& e) {
            // The whole text is compared, so rewording a message or shifting a position by one
            // column breaks its case.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

}  // namespace
