#include "tools/commands.h"

#include <cstddef>
#include <string>

#include "tools/audit_command.h"
#include "tools/identify_command.h"
#include "tools/recover_command.h"

namespace hwid {
namespace {

// The default command first; usage lists them in this order.
const Command kCommands[] = {
    {"", kIdentifySynopsis, run_identify_command},
    {"recover", kRecoverSynopsis, run_recover_command},
    {"audit", audit_synopsis(), run_audit_command},
};

// The usage lines of every command, for machine-id --help.
std::string machine_id_synopses() {
  constexpr std::size_t kIndent = 18;  // under the default command's arguments
  std::string lines;
  for (const Command& command : kCommands) {
    lines +=
        synopsis_lines(command.synopsis, lines.empty() ? "usage: " : "       ", kIndent);
  }
  return lines + "       machine-id --help | --version\n";
}

}  // namespace

std::span<const Command> machine_id_commands() { return kCommands; }

int run_machine_id(Arguments args, std::ostream& out, std::ostream& err,
                   const CommandEnvironment& environment) {
  static const std::string usage = machine_id_synopses();
  CommandEnvironment with_usage = environment;
  with_usage.program_usage = usage;
  for (const Command& command : std::span(kCommands).subspan(1)) {
    if (!args.empty() && args[0] == command.word) {
      return command.run(args.subspan(1), out, err, with_usage);
    }
  }
  return kCommands[0].run(args, out, err, with_usage);
}

}  // namespace hwid
