// The frame exports: load and unload entries, the 3D look and the one-shot options.
#include <cstdint>

#include "frame/module_state.h"
#include "include/pellam.h"
#include "strings/export.h"

PELLAM_EXPORT int16_t LIBMAIN(uint16_t instance, uint16_t dataSegment, uint16_t heapSize, const char* commandLine)
{
    return pellam::startLibrary(instance, dataSegment, heapSize, commandLine);
}

PELLAM_EXPORT int16_t WEP(int16_t exitCode) { return pellam::stopLibrary(); }

PELLAM_EXPORT void PLSET3D() { pellam::registerThreeDLook(); }

PELLAM_EXPORT int16_t SETDIALOGPOS(int16_t x, int16_t y)
{
    pellam::setPendingPosition(x, y);
    return y;
}

PELLAM_EXPORT int16_t PLSETLISTSORTTYPE(int16_t sortType)
{
    pellam::moduleState().sortType = sortType;
    return sortType;
}

PELLAM_EXPORT void PLUSEWIDELIST() { pellam::moduleState().wideList = 1; }
