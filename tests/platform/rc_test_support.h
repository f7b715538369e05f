// Helpers of the resource compiler tests: compiling a script held in memory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/rc/rc_parser.h"
#include "platform/rc/rc_source.h"

namespace rc_test {

// Parses `text` as "test.rc"; `files` are what #include finds.
inline pellam::rc::ParseResult parse(const std::string& text, std::map<std::string, std::string> files = {})
{
    pellam::rc::MemorySourceProvider includes(std::move(files));
    return pellam::rc::parseScript({"test.rc", text}, includes);
}

// The single control of a dialog whose body is `statement`.
inline pellam::rc::ControlSpec onlyControl(const std::string& statement)
{
    pellam::rc::ParseResult result = parse("D DIALOG 0, 0, 100, 100\nBEGIN\n" + statement + "\nEND\n");
    EXPECT_TRUE(result.ok) << result.diagnostic.format();
    if (!result.ok || result.script.dialogs.size() != 1 || result.script.dialogs[0].controls.size() != 1) {
        ADD_FAILURE() << "expected one dialog with one control";
        return {};
    }
    return result.script.dialogs[0].controls[0];
}

// The single dialog of `script`.
inline pellam::rc::DialogSpec onlyDialog(const std::string& script, std::map<std::string, std::string> files = {})
{
    pellam::rc::ParseResult result = parse(script, std::move(files));
    EXPECT_TRUE(result.ok) << result.diagnostic.format();
    if (!result.ok || result.script.dialogs.size() != 1) {
        ADD_FAILURE() << "expected one dialog";
        return {};
    }
    return result.script.dialogs[0];
}

// The error of a script that must not compile, as "file:line: message".
inline std::string errorOf(const std::string& script, std::map<std::string, std::string> files = {})
{
    pellam::rc::ParseResult result = parse(script, std::move(files));
    if (result.ok) return "(compiled without error)";
    return result.diagnostic.format();
}

}  // namespace rc_test
