// libFuzzer target for the script host's source loading, lexer and parser: any bytes, in plain
// or marker form, give a Unit or a LoadError, never a crash, a hang or unbounded recursion.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/parser.h"
#include "script/source_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        pellam::script::Unit unit = pellam::script::parseSource(pellam::script::splitSource("fuzz.ssl", text));
        (void)unit;
    } catch (const pellam::script::LoadError&) {
    }
    return 0;
}
