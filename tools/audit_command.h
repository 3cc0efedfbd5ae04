// machine-id audit: a vendor's table of activations in, each row with the
// seed and implied volume serial behind its identifier, and what the whole
// table says about it: cloned volumes, identifiers shared by two machines,
// machines registered twice, identifiers hwid.exe never made. In stages:
// options, the table's reading (audit_model.h), one search, classification,
// a writer (audit_format.h).
#ifndef HWID_TOOLS_AUDIT_COMMAND_H_
#define HWID_TOOLS_AUDIT_COMMAND_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/command_line.h"

namespace hwid {

inline constexpr char kAuditName[] = "machine-id audit";
// Its synopsis, with the formats of the table of formats.
const CommandSynopsis& audit_synopsis();

struct AuditOptions {
  std::optional<std::string> code_page, format, threads;
  std::vector<std::string> operands;  // the FILE, or "-"
  bool help = false;
};

// The options in `args`; `problem` is set, for a usage error, when they are
// not valid. Values are checked by run.
AuditOptions parse_audit_options(Arguments args, std::string& problem);

// The table is the file named by the one operand, or the environment's
// input when that is "-". Returns the exit status.
int run_audit_command(Arguments args, std::ostream& out, std::ostream& err,
                      const CommandEnvironment& environment);

}  // namespace hwid

#endif  // HWID_TOOLS_AUDIT_COMMAND_H_
