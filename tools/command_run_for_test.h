// For the commands' tests: machine-id run in-process, as a user runs it.
#ifndef HWID_TOOLS_COMMAND_RUN_FOR_TEST_H_
#define HWID_TOOLS_COMMAND_RUN_FOR_TEST_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tools/commands.h"

namespace hwid {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// machine-id with `args` (after the program's name), `input` on standard
// input, searching only the environment's range.
inline ToolRun run_machine_id_for_test(const std::vector<std::string>& args,
                                       const std::string& input = "",
                                       CommandEnvironment environment = {}) {
  std::FILE* in = std::tmpfile();
  EXPECT_NE(in, nullptr);
  if (!in) return {-1, "", "no temporary file"};
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  environment.input = in;
  std::ostringstream out, err;
  const int status = run_machine_id(args, out, err, environment);
  std::fclose(in);
  return {status, out.str(), err.str()};
}

}  // namespace hwid

#endif  // HWID_TOOLS_COMMAND_RUN_FOR_TEST_H_
