// libFuzzer target for a form file's object section and its method blocks: any bytes give a
// FormFile and a Unit, or a LoadError, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/form_file.h"
#include "script/parser.h"
#include "script/source_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        pellam::forms::FormFile file = pellam::forms::parseFormFile("fuzz.fsl", text);
        pellam::script::Unit unit =
            pellam::script::parseSource(pellam::script::splitSource("fuzz.fsl", file.methodText));
        (void)unit;
    } catch (const pellam::script::LoadError&) {
    }
    return 0;
}
