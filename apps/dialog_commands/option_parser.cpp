// Parsing a dialog command's words into its options and operands.
#include "apps/dialog_commands/option_parser.h"

namespace pellam::host {

// Sorts a command's words from left to right into option values and operands, which the accessors
// then read. A flag is stored as a name with no values, so has() finds it while value() gives
// nothing. Parsing stops at the first error and leaves the result partly filled, so it is only
// meaningful after true.
std::optional<std::string> ParsedOptions::value(const std::string& name) const
{
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

std::vector<std::string> ParsedOptions::all(const std::string& name) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? std::vector<std::string>{} : it->second;
}

bool parseOptions(std::span<const std::string> words, std::span<const OptionSpec* const> options,
                  ParsedOptions& parsed, std::string& error)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || !word.starts_with("--")) {
            parsed.operands_.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        // Without "=" the position is npos and the whole word is the name; "--title=a=b" splits at
        // the first one, giving "a=b" as the value.
        const std::string name = word.substr(0, equals);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec* o : options)
            if (name == o->name) spec = o;
        if (spec == nullptr) {
            error = "unknown option '" + name + "'";
            return false;
        }
        // Creates the entry even when nothing is added to it, which is what records a flag.
        auto& values = parsed.values_[name];
        if (spec->kind == OptionSpec::Kind::Flag) {
            if (equals != std::string::npos) {
                error = name + " takes no value";
                return false;
            }
            continue;
        }
        if (equals != std::string::npos) {
            values.push_back(word.substr(equals + 1));
        } else if (i + 1 < words.size()) {
            // Takes the next word whatever it looks like, so a value may itself begin with "--".
            values.push_back(words[++i]);
        } else {
            error = name + " needs a value (" + spec->valueName + ")";
            return false;
        }
    }
    return true;
}

}  // namespace pellam::host
