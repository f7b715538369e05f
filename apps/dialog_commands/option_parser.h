// The one option parser of the dialog commands: "--name", "--name VALUE" and "--name=VALUE"
// against a table of the options a command takes; "--" ends the options.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pellam::host {

struct OptionSpec {
    enum class Kind { Flag, Value, Repeated };
    const char* name;       // "--title"
    Kind kind;
    const char* valueName;  // "TEXT" (nullptr for a flag)
    const char* help;       // one line
};

class ParsedOptions {
public:
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    // The value of a Value option, when given (the last one given counts).
    std::optional<std::string> value(const std::string& name) const;
    // Every value of a Repeated option, in the order given.
    std::vector<std::string> all(const std::string& name) const;
    const std::vector<std::string>& operands() const { return operands_; }

private:
    friend bool parseOptions(std::span<const std::string>, std::span<const OptionSpec* const>, ParsedOptions&,
                             std::string&);
    std::map<std::string, std::vector<std::string>> values_;
    std::vector<std::string> operands_;
};

// Reads words against the options; false with a one-line error for an unknown option or a
// missing value. A word that does not start with "--" (a lone "-" included) is an operand.
bool parseOptions(std::span<const std::string> words, std::span<const OptionSpec* const> options,
                  ParsedOptions& parsed, std::string& error);

}  // namespace pellam::host
