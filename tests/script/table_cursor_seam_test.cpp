// The seam the table layer plugs into: TCursor.open through the installed opener, scan with and
// without a condition, fields by tc."Name" and tc.Name (read and assigned), other methods passed
// to the cursor; without an opener open returns False.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "script/interpreter.h"
#include "script/script_error.h"
#include "script/table_cursor.h"

namespace {

using namespace pellam::script;

// Records of two fields over a vector, enough to drive the interpreter's side of the seam.
class FakeCursor : public TableCursor {
public:
    explicit FakeCursor(std::vector<std::map<std::string, Value>>& rows) : rows_(rows) {}
    Value call(const std::string& method, const std::vector<Value>& args) override
    {
        if (method == "close") return Value();
        if (method == "home") at_ = 0;
        else if (method == "nextrecord") ++at_;
        else if (method == "eot") return Value::logical(at_ >= rows_.size());
        else if (method == "nrecords") return Value::longInt(static_cast<int32_t>(rows_.size()));
        else throw ValueError("the cursor has no method " + method);
        return Value::logical(true);
    }
    Value field(const std::string& name) override { return row().at(name); }
    void setField(const std::string& name, const Value& value) override { row().at(name) = value; }

private:
    std::map<std::string, Value>& row()
    {
        if (at_ >= rows_.size()) throw ValueError("no current record");
        return rows_[at_];
    }
    std::vector<std::map<std::string, Value>>& rows_;
    size_t at_ = 0;
};

std::string run(const std::string& body)
{
    std::ostringstream out;
    Interpreter interp(out);
    try {
        auto module = interp.loadText("t.ssl", "method run(var e Event)\nvar tc TCursor total LongInt endVar\n" + body +
                                                   "\nendMethod\n");
        interp.call(*module, "run", {Value::event()});
    } catch (const std::exception& e) {
        return out.str() + "error: " + e.what();
    }
    return out.str();
}

TEST(TableCursorSeam, ScriptsReachTheInstalledCursor)
{
    std::vector<std::map<std::string, Value>> rows = {
        {{"Name", Value::string("bolt")}, {"Qty", Value::longInt(5)}},
        {{"Name", Value::string("nut")}, {"Qty", Value::longInt(1)}},
        {{"Name", Value::string("gear")}, {"Qty", Value::longInt(3)}},
    };
    setTableCursorOpener([&](const std::string& name, std::string& error) -> std::shared_ptr<TableCursor> {
        if (name != ":work:stock.db") {
            error = "no such table";
            return nullptr;
        }
        return std::make_shared<FakeCursor>(rows);
    });
    EXPECT_EQ(run("message(tc.open(\"missing.db\"))\n"
                  "message(tc.open(\":work:stock.db\"), \" \", tc.nRecords())\n"
                  "total = 0\n"
                  "scan tc for tc.Qty > 1:\n  total = total + tc.\"Qty\"\n  message(tc.Name)\nendScan\n"
                  "message(total)\n"
                  "tc.home()\ntc.\"Qty\" = 7\nmessage(tc.Qty)\n"
                  "scan tc:\n  quitLoop\nendScan\n"
                  "tc.close()\ntc.nRecords()"),
              "False\nTrue 3\nbolt\ngear\n8\n7\nerror: t.ssl:18:4: the TCursor is not open (call nrecords after open)");
    EXPECT_EQ(rows[0]["Qty"].integer(), 7);
    EXPECT_EQ(run("tc.open(\":work:stock.db\")\ntc.frobnicate()"),
              "error: t.ssl:4:4: the cursor has no method frobnicate");
    // A cursor that throws something other than a ValueError still gives a run-time error.
    EXPECT_EQ(run("tc.open(\":work:stock.db\")\nmessage(tc.\"No Such Field\")"),
              "error: t.ssl:4:11: map::at");
    setTableCursorOpener({});
    EXPECT_EQ(run("message(tc.open(\":work:stock.db\"))\nscan tc:\nendScan"),
              "False\nerror: t.ssl:4:6: the TCursor is not open");
}

}  // namespace
