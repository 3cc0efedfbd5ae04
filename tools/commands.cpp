#include "tools/commands.h"

#include <cstddef>
#include <string>

#include "tools/audit_command.h"
#include "tools/identify_command.h"
#include "tools/licence_command.h"
#include "tools/recover_command.h"

namespace hwid {
namespace {

// The default command first; usage lists them in this order.
const Command kCommands[] = {
    {"", kIdentifySynopsis, run_identify_command},
    {"recover", kRecoverSynopsis, run_recover_command},
    {"audit", audit_synopsis(), run_audit_command},
    {"licence keygen", kLicenceKeygenSynopsis, run_licence_keygen_command},
    {"licence public", kLicencePublicSynopsis, run_licence_public_command},
    {"licence issue", kLicenceIssueSynopsis, run_licence_issue_command},
    {"licence check", kLicenceCheckSynopsis, run_licence_check_command},
};

// The group a command's word starts ("licence" of "licence check"); the
// word itself for a command of one word.
std::string_view group_of(std::string_view word) {
  return word.substr(0, word.find(' '));
}

// How many of `args` name the command, or 0 when they do not name it.
std::size_t words_naming(const Command& command, Arguments args) {
  const std::string_view group = group_of(command.word);
  if (args.empty() || args[0] != group) return 0;
  if (group.size() == command.word.size()) return 1;
  return args.size() > 1 && args[1] == command.word.substr(group.size() + 1) ? 2 : 0;
}

// A group named without one of its commands: what each of them takes, on
// out for --help, else on err as a usage error.
int group_usage(std::string_view group, Arguments args, std::ostream& out,
                std::ostream& err) {
  std::string lines, commands;
  for (const Command& command : kCommands) {
    if (command.word.size() <= group.size() || group_of(command.word) != group) continue;
    lines += synopsis_lines(command.synopsis, lines.empty() ? "usage: " : "       ",
                            command.synopsis.name.size() + 8);
    commands += (commands.empty() ? "" : ", ") +
                std::string(command.word.substr(group.size() + 1));
  }
  const std::string more = "Try 'machine-id " + std::string(group) +
                           " COMMAND --help' for more information.\n";
  if (args.size() > 1 && args[1] == "--help") {
    out << lines << more;
    return kToolSuccess;
  }
  err << "machine-id " << group << ": "
      << (args.size() > 1 ? "unknown command '" + args[1] + "'" : "missing command")
      << ": expected " << commands << '\n'
      << lines << more;
  return kToolUsageError;
}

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
    if (const std::size_t words = words_naming(command, args)) {
      return command.run(args.subspan(words), out, err, with_usage);
    }
  }
  for (const Command& command : std::span(kCommands).subspan(1)) {
    const std::string_view group = group_of(command.word);
    if (group.size() < command.word.size() && !args.empty() && args[0] == group) {
      return group_usage(group, args, out, err);
    }
  }
  return kCommands[0].run(args, out, err, with_usage);
}

}  // namespace hwid
