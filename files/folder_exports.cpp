// PLUSEFOLDERS: the browser's "Project" check box and folder view.
#include <cstdint>

#include "files/project_folder.h"
#include "include/pellam.h"
#include "strings/export.h"

PELLAM_EXPORT int16_t PLUSEFOLDERS(int16_t enable) { return pellam::useFolders(enable); }
