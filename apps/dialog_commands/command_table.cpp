// The table of the dialog commands, in the order pellam --help lists them.
#include "apps/dialog_commands/command_families.h"

namespace pellam::host {

std::span<const DialogCommand* const> dialogCommands()
{
    // A new command is defined in a file of its own beside the others, declared in
    // command_families.h and listed here.
    static const DialogCommand* const commands[] = {
        &listCommand,     &comboCommand,   &chooseCommand,  &checklistCommand, &entryCommand,
        &passwordCommand, &textCommand,    &integerCommand, &numberCommand,    &messageCommand,
        &viewCommand,     &loginCommand,   &locateCommand,  &fileCommand,      &colorCommand,
        &fontCommand,     &serialSettingsCommand,
    };
    return commands;
}

}  // namespace pellam::host
