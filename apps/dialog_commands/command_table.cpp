// The table of the dialog commands, in the order pellam --help lists them.
#include "apps/dialog_commands/command_families.h"

namespace pellam::host {

std::span<const DialogCommand* const> dialogCommands()
{
    // The commands of exports still to come (file, color, font, serial-settings) join here, each
    // defined in a file of its own beside the others and declared in command_families.h.
    static const DialogCommand* const commands[] = {
        &listCommand,    &comboCommand,   &chooseCommand,  &checklistCommand, &entryCommand,
        &passwordCommand, &textCommand,   &integerCommand, &numberCommand,    &messageCommand,
        &viewCommand,    &loginCommand,   &locateCommand,
    };
    return commands;
}

}  // namespace pellam::host
