// machine-id licence: the vendor's side of licences locked to identifiers.
// keygen makes the signing key, public prints its public half again (as a
// string literal too), issue writes a licence for identifiers, check reads
// one back as the vendor's program would.
#ifndef HWID_TOOLS_LICENCE_COMMAND_H_
#define HWID_TOOLS_LICENCE_COMMAND_H_

#include <ostream>

#include "tools/command_line.h"

namespace hwid {

inline constexpr CommandSynopsis kLicenceKeygenSynopsis{"machine-id licence keygen",
                                                        "KEYFILE"};
inline constexpr CommandSynopsis kLicencePublicSynopsis{
    "machine-id licence public", "[--as c|csharp|python|javascript] KEYFILE"};
inline constexpr CommandSynopsis kLicenceIssueSynopsis{
    "machine-id licence issue",
    "--key KEYFILE --identifier HEX [--identifier HEX]...\n"
    "[--expires DATE [--allow-expired]] [--field NAME=VALUE]...\n"
    "[--output FILE]"};
inline constexpr CommandSynopsis kLicenceCheckSynopsis{
    "machine-id licence check",
    "--public PUBFILE [--identifier HEX] [--on DATE] LICENCE"};

int run_licence_keygen_command(Arguments args, std::ostream& out, std::ostream& err,
                               const CommandEnvironment& environment);
int run_licence_public_command(Arguments args, std::ostream& out, std::ostream& err,
                               const CommandEnvironment& environment);
int run_licence_issue_command(Arguments args, std::ostream& out, std::ostream& err,
                              const CommandEnvironment& environment);
int run_licence_check_command(Arguments args, std::ostream& out, std::ostream& err,
                              const CommandEnvironment& environment);

}  // namespace hwid

#endif  // HWID_TOOLS_LICENCE_COMMAND_H_
