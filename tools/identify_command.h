// machine-id's default command: the identifier of given machine properties,
// or how they become it, for the people who issue and support identifiers.
#ifndef HWID_TOOLS_IDENTIFY_COMMAND_H_
#define HWID_TOOLS_IDENTIFY_COMMAND_H_

#include <optional>
#include <ostream>
#include <string>

#include "identifier/machine_id.h"
#include "tools/command_line.h"

namespace hwid {

inline constexpr CommandSynopsis kIdentifySynopsis{
    "machine-id",
    "--user NAME --computer NAME --serial SERIAL [--code-page CP]\n[--explain]"};

struct IdentifyOptions {
  std::optional<std::string> user, computer, serial, code_page;
  bool explain = false;
  bool help = false;
  bool version = false;
};

// The options in `args`; `problem` is set, for a usage error, when they are
// not valid. Only their presence is checked here; run checks their values.
IdentifyOptions parse_identify_options(Arguments args, std::string& problem);

// Writes, for a person, how `properties` become their identifier.
void write_explanation(const MachineProperties& properties, std::ostream& out);

// The identifier (or its explanation) on `out`; a problem on `err`.
// Returns the exit status.
int run_identify_command(Arguments args, std::ostream& out, std::ostream& err,
                         const CommandEnvironment& environment);

}  // namespace hwid

#endif  // HWID_TOOLS_IDENTIFY_COMMAND_H_
