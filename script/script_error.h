// The errors of the script host: a position in a source file, load errors (syntax, declarations,
// bindings) and run-time errors with the call chain they unwound through.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pellam::script {

struct SourcePos {
    std::string file;  // shared name of the file as the user gave it
    int line = 0;      // 1-based
    int column = 0;    // 1-based, in bytes

    std::string text() const { return file + ":" + std::to_string(line) + ":" + std::to_string(column); }
};

// A file that cannot be loaded: syntax, a bad declaration, a Uses block that does not bind.
class LoadError : public std::runtime_error {
public:
    LoadError(SourcePos pos, const std::string& message)
        : std::runtime_error(pos.text() + ": " + message), pos_(std::move(pos)), message_(message) {}
    const SourcePos& pos() const { return pos_; }
    const std::string& message() const { return message_; }

private:
    SourcePos pos_;
    std::string message_;
};

// An error while a script runs; try/onFail catches it. `chain` lists the calls it left, innermost
// first ("in method run", "called from file:line:column").
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(SourcePos pos, const std::string& message)
        : std::runtime_error(pos.text() + ": " + message), pos_(std::move(pos)), message_(message) {}
    const SourcePos& pos() const { return pos_; }
    const std::string& message() const { return message_; }
    std::vector<std::string> chain;

private:
    SourcePos pos_;
    std::string message_;
};

// Raised by built-ins and values, which know no position; the interpreter adds the position of
// the expression that was being evaluated.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// fail(message): an error whose text is the script's own.
class ScriptFailure : public ValueError {
public:
    using ValueError::ValueError;
};

}  // namespace pellam::script
