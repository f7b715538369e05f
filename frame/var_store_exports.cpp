// The variable store exports: the host sets and reads the library's named variables.
#include <cstdint>

#include "frame/var_store.h"
#include "include/pellam.h"
#include "strings/export.h"

PELLAM_EXPORT void PLSETSTRINGVAR(const char* name, const char* value) { pellam::setString(name, value); }

PELLAM_EXPORT void PLSETINTVAR(const char* name, int16_t value) { pellam::setInt(name, value); }

PELLAM_EXPORT void PLSETLONGVAR(const char* name, int32_t value) { pellam::setLong(name, value); }

PELLAM_EXPORT const char* PLGETSTRINGVAR(const char* name) { return pellam::getString(name); }

PELLAM_EXPORT int16_t PLGETINTVAR(const char* name) { return pellam::getInt(name); }

PELLAM_EXPORT int32_t PLGETLONGVAR(const char* name) { return pellam::getLong(name); }
