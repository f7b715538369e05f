// A dialog command of pellam (list, entry, login, ...): its table entry, what it is given, and
// the runner that applies the shared conventions around it. Implemented in dialog_command.cpp;
// the commands themselves in the *_commands.cpp and *_command.cpp files beside it, listed in
// command_table.cpp.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "apps/dialog_commands/dialog_conventions.h"
#include "apps/dialog_commands/dialog_watch.h"
#include "apps/dialog_commands/export_caller.h"
#include "apps/dialog_commands/option_parser.h"

namespace pellam::host {

// What a command's dialog call has while it runs.
struct DialogRun {
    const ExportCaller& exports;
    DialogWatch& watch;
};

// Sets the command's own one-shot options, shows the dialog and reads its answer.
using DialogCall = std::function<DialogAnswer(DialogRun&)>;

// What a command is given to prepare its call.
struct CommandInput {
    const ParsedOptions& options;
    std::istream& in;
    std::string title;  // --title, else the command's default
    bool printIndex;    // --print-index (list commands)
};

struct DialogCommand {
    const char* name;
    const char* operands;      // "[ITEM...]", "FILE|-", "" for none
    const char* summary;       // one line
    const char* defaultTitle;  // nullptr: the dialog's caption is fixed and --title is refused
    bool listCommand;          // takes --print-index
    std::vector<OptionSpec> options;
    // Checks the operands, options and input against the library's limits and makes the call;
    // false with a one-line message for a usage error. Nothing is shown before it returns.
    bool (*prepare)(const CommandInput& input, DialogCall& call, std::string& error);
};

// Sets the error of a prepare function and returns false.
inline bool refuse(std::string& error, std::string message)
{
    error = std::move(message);
    return false;
}

// Every dialog command, in the order --help lists them.
std::span<const DialogCommand* const> dialogCommands();
const DialogCommand* findDialogCommand(const std::string& name);

// Runs the command on the words after its name: parses them, answers --help, prepares the call,
// loads the library, applies --3d and --x/--y, shows the dialog under a DialogWatch and turns
// the outcome into the exit code and output of the conventions.
int runDialogCommand(const DialogCommand& command, const std::vector<std::string>& words, std::istream& in,
                     std::ostream& out, std::ostream& err);

// The command's usage text, as --help writes it.
std::string dialogCommandHelp(const DialogCommand& command);
// One line a command, for pellam --help.
std::string dialogCommandList();

}  // namespace pellam::host
