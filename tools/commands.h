// machine-id's commands, one row each: what the program dispatches on and
// what its usage lists. A new command is a file of its own and a row here.
#ifndef HWID_TOOLS_COMMANDS_H_
#define HWID_TOOLS_COMMANDS_H_

#include <ostream>
#include <span>
#include <string_view>

#include "tools/command_line.h"

namespace hwid {

struct Command {
  // The arguments that pick it: one word ("recover"), or a group's word and
  // the command's ("licence check"); "" for the default.
  std::string_view word;
  const CommandSynopsis& synopsis;
  int (*run)(Arguments args, std::ostream& out, std::ostream& err,
             const CommandEnvironment& environment);
};

// Every command, the default one first: what usage, the help and the
// completion list.
std::span<const Command> machine_id_commands();

// Runs the command `args` name (after the program's name), the default one
// when they name none. Returns the exit status.
int run_machine_id(Arguments args, std::ostream& out, std::ostream& err,
                   const CommandEnvironment& environment);

}  // namespace hwid

#endif  // HWID_TOOLS_COMMANDS_H_
