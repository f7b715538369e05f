// Runs the pellam program as a child process with given arguments, standard input and settings.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun {
    std::string out;
    std::string err;
    int exitCode = -1;  // -1 when the child did not exit normally
    long peakKilobytes = 0;  // the child's peak resident memory
};

struct ProgramOptions {
    std::string input;
    // Settings to change in the child's environment: a value sets the variable, nothing removes it.
    // PELLAM_LIBRARY is set to the library under test, PELLAM_PRESENTER to headless, unless named here.
    std::map<std::string, std::optional<std::string>> environment;
    // A child still running after this long is killed; its run then has exit code -1.
    int timeoutSeconds = 60;
};

ProgramRun runPellam(const std::vector<std::string>& args, const ProgramOptions& options = {});

// Writes a user script (or any small file) into the temporary folder under that name, made
// unique to this test process; returns its path.
std::string writeScript(const std::string& name, const std::string& text);
