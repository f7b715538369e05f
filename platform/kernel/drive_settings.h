// The drive mapping setting PELLAM_DRIVES: which host directory each drive letter stands for.
//
// The setting is a list of entries separated by ";", each a letter, an optional ":", "=" and an
// absolute host path, for example "C=/;D=/srv/data". Letters are taken without regard to case;
// blanks around an entry are dropped; trailing "/" of a path are dropped (the root stays "/"). An
// entry that does not have this form, or whose path is not absolute, is ignored; a later entry
// for the same letter replaces an earlier one. Without the setting, or with an empty one, C: is
// "/" and no other drive is mapped; a setting without any valid entry maps no drive at all.
#pragma once

#include "platform/platform_api.h"

#include <array>
#include <optional>
#include <string>

namespace pellam::platform {

// Host directory of each drive, index 0 for A: to 25 for Z:; empty for an unmapped drive.
using DriveRoots = std::array<std::string, 26>;

// The roots that the given setting text names; null stands for the setting being absent.
PLATFORM_EXPORT DriveRoots parseDriveSettings(const char* setting);

}  // namespace pellam::platform
