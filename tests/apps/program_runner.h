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
};

struct ProgramOptions {
    std::string input;
    // Settings to change in the child's environment: a value sets the variable, nothing removes it.
    // PELLAM_LIBRARY is set to the library under test, PELLAM_PRESENTER to headless, unless named here.
    std::map<std::string, std::optional<std::string>> environment;
};

ProgramRun runPellam(const std::vector<std::string>& args, const ProgramOptions& options = {});

// Writes a user script into the test's temporary folder under that name; returns its path.
std::string writeScript(const std::string& name, const std::string& text);
