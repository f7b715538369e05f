// The utility exports' module state.
#include "frame/utility_state.h"

namespace pellam {

UtilityState& utilityState()
{
    static UtilityState state;
    return state;
}

void setDirectories(const char* privateDir, const char* workingDir, const char* third,
                    const char* fourth, const char* configFile)
{
    UtilityState& state = utilityState();
    state.privateDirectory = privateDir ? privateDir : "";
    state.workingDirectory = workingDir ? workingDir : "";
    state.thirdDirectory = third ? third : "";
    state.fourthDirectory = fourth ? fourth : "";
    state.configurationFile = configFile ? configFile : "";
}

const Str& privateDirectory() { return utilityState().privateDirectory; }
const Str& workingDirectory() { return utilityState().workingDirectory; }
const Str& configurationFile() { return utilityState().configurationFile; }

}  // namespace pellam
