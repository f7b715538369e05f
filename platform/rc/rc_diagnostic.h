// An error in a resource script: where it is and what is wrong, reported as "file:line: message".
#pragma once

#include <string>

namespace pellam::rc {

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;

    std::string format() const { return file + ":" + std::to_string(line) + ": " + message; }
};

// Thrown inside the compiler at the first error; the parser's entry point turns it into a result.
struct CompileError {
    Diagnostic diagnostic;
};

[[noreturn]] inline void fail(const std::string& file, int line, std::string message)
{
    throw CompileError{Diagnostic{file, line, std::move(message)}};
}

}  // namespace pellam::rc
