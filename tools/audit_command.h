// machine-id audit: a vendor's table of activations in, each row with the
// seed and implied volume serial behind its identifier, and what the whole
// table says about it: cloned volumes, identifiers shared by two machines,
// machines registered twice, identifiers hwid.exe never made.
#ifndef HWID_TOOLS_AUDIT_COMMAND_H_
#define HWID_TOOLS_AUDIT_COMMAND_H_

#include <cstdio>
#include <ostream>

#include "tools/recover_command.h"

namespace hwid {

// argv[0] is "audit". The table is the file named by the last argument, or
// `in` when that is "-". Returns the exit status.
int run_audit_command(int argc, const char* const* argv, std::FILE* in, std::ostream& out,
                      std::ostream& err, const RecoverEnvironment& environment);

}  // namespace hwid

#endif  // HWID_TOOLS_AUDIT_COMMAND_H_
