// recover's list of identifiers from arbitrary bytes, and recover - over a
// few seeds: identifiers that stand in the text, in order, or a problem in
// a short sentence; then one line out for each identifier read.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/commands.h"
#include "tools/recover_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<hwid::IdentifierDigest> targets;
  std::string problem;
  std::FILE* input = hwid::file_of(bytes);
  const bool read = hwid::read_identifier_list(input, targets, problem);
  std::fclose(input);
  hwid::require(read == problem.empty(), "identifiers, or a problem", problem);
  hwid::require(problem.size() < 160, "a problem is said briefly", problem);

  const std::string lower = hwid::hex_letters_lowered(bytes);
  std::size_t at = 0;
  for (const hwid::IdentifierDigest& target : targets) {
    at = lower.find(hwid::identifier_text(target), at);
    hwid::require(at != std::string::npos,
                  "each identifier read stands in the list, in order");
    at += 32;
  }
  if (!read || targets.empty()) return 0;

  hwid::CommandEnvironment environment;
  environment.range = {-5, 4};
  environment.input = hwid::file_of(bytes);
  std::ostringstream out, err;
  const std::vector<std::string> args = {"recover", "--threads", "1", "-"};
  const int status = hwid::run_machine_id(args, out, err, environment);
  std::fclose(environment.input);
  hwid::require(status == 0 || status == 1, "found or not found", err.str());
  std::size_t lines = 0;
  for (const char ch : out.str()) lines += ch == '\n';
  hwid::require(lines == targets.size(), "a line for each identifier", out.str());
  return 0;
}
