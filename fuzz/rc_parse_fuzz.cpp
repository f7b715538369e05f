// libFuzzer target: compiles random resource scripts (with two include files of random text) and
// writes the C++ of what compiled. Any input must end in templates or in one diagnostic with a
// file and a line, never in a crash, a hang or another exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rc/rc_emitter.h"
#include "platform/rc/rc_parser.h"
#include "platform/rc/rc_source.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input is split at the first two NUL bytes: script, then "a.h", then "b.rc".
    std::string all(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = i < 2 ? all.find('\0', start) : std::string::npos;
        parts[i] = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    pellam::rc::MemorySourceProvider includes({{"a.h", parts[1]}, {"b.rc", parts[2]}});
    pellam::rc::ParseResult result = pellam::rc::parseScript({"fuzz.rc", parts[0]}, includes);
    if (!result.ok) {
        check(!result.diagnostic.file.empty());
        check(result.diagnostic.line >= 1);
        check(!result.diagnostic.message.empty());
        return 0;
    }
    for (const pellam::rc::DialogSpec& dialog : result.script.dialogs) {
        check(!dialog.name.empty());
        check(dialog.line >= 1);
        for (const pellam::rc::ControlSpec& control : dialog.controls) check(!control.className.empty());
    }
    std::string source = pellam::rc::emitSource(result.script, {"FUZZ", "registerFuzz", true, "fuzz.rc"});
    check(!source.empty());
    return 0;
}
