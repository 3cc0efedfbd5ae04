// Each command's option parser on an arbitrary argument vector (the bytes,
// split at each zero byte), and then the program itself, over a few seeds:
// a usage error or a result, never a crash. audit only parses: its operand
// would name a file to read. licence is left out: its commands read files
// the arguments name, and keygen writes one.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/audit_command.h"
#include "tools/commands.h"
#include "tools/identify_command.h"
#include "tools/recover_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[k]);
    }
  }
  std::string problem;
  hwid::parse_identify_options(args, problem);
  hwid::parse_recover_options(args, problem);
  hwid::parse_audit_options(args, problem);

  if (!args.empty() && (args[0] == "audit" || args[0] == "licence")) return 0;
  hwid::CommandEnvironment environment;
  environment.range = {-5, 4};
  environment.input = hwid::file_of("cfcd208495d565ef66e7dff9f98764da\n");
  std::ostringstream out, err;
  const int status = hwid::run_machine_id(args, out, err, environment);
  std::fclose(environment.input);
  hwid::require(status >= 0 && status <= 2, "exit 0, 1 or 2", err.str());
  hwid::require(status != 2 || (out.str().empty() && !err.str().empty()),
                "a usage error is said on standard error alone", err.str());
  return 0;
}
