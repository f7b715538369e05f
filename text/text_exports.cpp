// The line reader exports: ten reader slots addressed by handles 0 to 9, and the shared line result.
#include <cstdint>

#include "include/pellam.h"
#include "strings/export.h"
#include "strings/str.h"
#include "text/text_reader.h"

namespace {

using pellam::Str;
using pellam::TextReader;

constexpr int16_t SlotCount = 10;

// Module state of the line reader exports; destroyed at unload, which closes every open file.
struct TextExportState {
    TextReader slots[SlotCount];
    Str line;  // the text PLTEXTREADLINE returns, valid until its next call
};

TextExportState& state()
{
    static TextExportState s;
    return s;
}

bool validHandle(int16_t handle) { return handle >= 0 && handle < SlotCount; }

}  // namespace

// The lowest free slot, opened on the path; its index also when the file cannot be opened (the slot
// then stays free and reads as an empty file). -1 when all ten slots are in use.
PELLAM_EXPORT int16_t PLTEXTOPEN(const char* path)
{
    TextExportState& s = state();
    for (int16_t i = 0; i < SlotCount; ++i) {
        if (!s.slots[i].isOpen()) {
            s.slots[i].open(path);
            return i;
        }
    }
    return -1;
}

PELLAM_EXPORT const char* PLTEXTREADLINE(int16_t handle)
{
    TextExportState& s = state();
    if (!validHandle(handle)) return "";
    s.line = s.slots[handle].readLine();
    return s.line.text();
}

PELLAM_EXPORT int16_t PLTEXTEOF(int16_t handle)
{
    if (!validHandle(handle)) return 1;
    return state().slots[handle].eof() ? 1 : 0;
}

PELLAM_EXPORT void PLTEXTCLOSE(int16_t handle)
{
    if (validHandle(handle)) state().slots[handle].close();
}
