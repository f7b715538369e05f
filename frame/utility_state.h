// The utility exports' module state: the debug switch and the host's five directory texts.
#pragma once

#include <cstdint>

#include "strings/str.h"

namespace pellam {

struct UtilityState {
    int16_t debug = 0;  // not 0: PLDISABLEWINDOW leaves windows enabled
    Str privateDirectory;
    Str workingDirectory;
    Str thirdDirectory;   // stored, not read
    Str fourthDirectory;  // stored, not read
    Str configurationFile;
};

// The module's record: built at load, empty texts and debug 0 until the host sets them.
UtilityState& utilityState();

// The five texts of PLSETDIRECTORIES, in its order; a null text counts as empty.
void setDirectories(const char* privateDir, const char* workingDir, const char* third,
                    const char* fourth, const char* configFile);

// What the alias reader builds its "PRIV" and "WORK" entries and opens its configuration from.
const Str& privateDirectory();
const Str& workingDirectory();
const Str& configurationFile();

}  // namespace pellam
