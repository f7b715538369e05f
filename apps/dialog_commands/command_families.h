// The dialog commands, one object each, defined in the file of their family and listed by
// command_table.cpp.
#pragma once

#include "apps/dialog_commands/dialog_command.h"

namespace pellam::host {

// list_commands.cpp
extern const DialogCommand listCommand;
extern const DialogCommand comboCommand;
// choose_command.cpp
extern const DialogCommand chooseCommand;
// checklist_command.cpp
extern const DialogCommand checklistCommand;
// input_commands.cpp
extern const DialogCommand entryCommand;
extern const DialogCommand passwordCommand;
extern const DialogCommand textCommand;
extern const DialogCommand integerCommand;
extern const DialogCommand numberCommand;
// message_commands.cpp
extern const DialogCommand messageCommand;
extern const DialogCommand viewCommand;
// login_command.cpp
extern const DialogCommand loginCommand;
// locate_command.cpp
extern const DialogCommand locateCommand;
// file_command.cpp
extern const DialogCommand fileCommand;
// common_dialog_commands.cpp
extern const DialogCommand colorCommand;
extern const DialogCommand fontCommand;
// serial_settings_command.cpp
extern const DialogCommand serialSettingsCommand;

}  // namespace pellam::host
