// The declaration scanner reads a form file as it stands: SCANFORMETHODS, bound by Uses PELLAM,
// over host/formsample.fsl finds the library methods its methods call and takes the
// declarations out of the form's Uses block; the object lines above the blocks are source lines
// to it like any other.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "script/interpreter.h"

namespace {

TEST(FormScan, TheScannerReadsAFormFileAsItStands)
{
    setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
    const std::string form = std::string(PELLAM_SOURCE_DIR) + "/host/formsample.fsl";
    const std::string script =
        "Uses PELLAM\n"
        "  SCANFORMETHODS(sourcePath CPTR, methodList CPTR, objectName CPTR, includeAll CWORD) CPTR\n"
        "  GETTYPEMETHOD() CPTR\n"
        "endUses\n"
        "method run(var eventInfo Event)\n"
        "  var list String endVar\n"
        "  list = \"tkDlg_ViewLines\\ntkDlg_ViewLines(myTitle String, data String, wrap Logical)\\n\" +\n"
        "         \"tkDlg_ReadLines\\ntkDlg_ReadLines(myTitle String, var selection String, wrap Logical) Logical\\n\"\n"
        "  message(SCANFORMETHODS(\"" + form + "\", list, \"#FormSample\", 0))\n"
        "  message(\"[\", GETTYPEMETHOD(), \"]\")\n"
        "  message(SCANFORMETHODS(\"" + form + "\", list, \"Edit\", 1))\n"
        "endMethod\n";
    std::ostringstream out;
    pellam::script::Interpreter interp(out);
    auto module = interp.loadText("scan.ssl", script);
    interp.call(*module, "run", {pellam::script::Value::event()});
    EXPECT_EQ(out.str(),
              // The form's own Uses block: the declaration that no method calls is gone, the called one
              // stays, both taken out and written again by the scanner.
              "Uses ObjectPAL\r\n"
              "\ttkDlg_ReadLines(myTitle String, var selection String, wrap Logical) Logical\r\n"
              "\r\n"
              "endUses\r\n\n"
              "[]\n"
              // The button has no Uses block of its own: a new one with every known method.
              "Uses ObjectPAL\r\n"
              "\ttkDlg_ReadLines(myTitle String, var selection String, wrap Logical) Logical\r\n"
              "\ttkDlg_ViewLines(myTitle String, data String, wrap Logical)\r\n"
              "\r\n"
              "endUses\n");
}

}  // namespace
