#include "tools/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "names/code_page.h"

namespace hwid {
namespace {

TEST(CommandLineTest, OnlySupportedCodePagesAndThreadCountsParse) {
  for (const char* text : {"874", "932", "936", "949", "950", "1250", "1258", "65001"}) {
    EXPECT_TRUE(parse_code_page(text)) << text;
  }
  for (const char* text :
       {"", "437", "1249", "1259", "65000", "01252x", "-1252", "999999"}) {
    EXPECT_EQ(parse_code_page(text), std::nullopt) << text;
  }
  EXPECT_EQ(parse_threads("1"), 1u);
  EXPECT_EQ(parse_threads("1024"), 1024u);
  for (const char* text : {"", "0", "1025", "two", "+2", "00002"}) {
    EXPECT_EQ(parse_threads(text), std::nullopt) << text;
  }
}

TEST(CommandLineTest, ArgumentsFillOptionsAndOperands) {
  std::optional<std::string> user, threads;
  bool explain = false, help = false;
  const FlagOption flags[] = {{"--explain", &explain}};
  const ValueOption values[] = {{"--user", &user}, {"--threads", &threads}};
  std::vector<std::string> operands;
  const std::vector<std::string> args = {"--user",    "--explain", "a", "-",
                                         "--explain", "--threads", "2"};
  EXPECT_EQ(parse_arguments(args, flags, values, &operands, help), "");
  EXPECT_EQ(user, "--explain");  // a value, even when it looks like an option
  EXPECT_EQ(threads, "2");
  EXPECT_TRUE(explain);
  EXPECT_FALSE(help);
  EXPECT_EQ(operands, (std::vector<std::string>{"a", "-"}));

  const struct {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{"--user"}, "option --user needs a value"},
      {{"--user", "a", "--user", "b"}, "option --user is given twice"},
      {{"--verbose"}, "unknown option '--verbose'"},
      {{"--"}, "unknown option '--'"},
      {{"--help", "--verbose"}, ""},  // --help ends the reading
  };
  for (const auto& c : cases) {
    std::optional<std::string> value;
    const ValueOption value_option[] = {{"--user", &value}};
    EXPECT_EQ(parse_arguments(c.args, {}, value_option, &operands, help), c.problem);
  }
  EXPECT_TRUE(help);
  // Without operands, an operand is an unknown option.
  EXPECT_EQ(parse_arguments(std::vector<std::string>{"dev01"}, {}, {}, nullptr, help),
            "unknown option 'dev01'");
}

TEST(CommandLineTest, UsageErrorIsTheProblemTheSynopsisAndWhereHelpIs) {
  const CommandSynopsis command{"machine-id thing", "[--a A]\n[--b B] FILE"};
  std::ostringstream err;
  EXPECT_EQ(usage_error(command, "no FILE", err), kToolUsageError);
  EXPECT_EQ(err.str(),
            "machine-id thing: no FILE\n"
            "usage: machine-id thing [--a A]\n"
            "                        [--b B] FILE\n"
            "Try 'machine-id thing --help' for more information.\n");
}

// On Windows, names typed without --code-page take the machine's code page
// exactly; elsewhere they are their bytes, with a warning when that cannot
// be what Windows folded.
TEST(CommandLineTest, NamesWithoutACodePageFollowTheMachine) {
  const std::string jose = "Jos\xC3\xA9", lukasz = "\xC5\x81ukasz";
  CommandEnvironment windows;
  windows.machine_code_page = 1252;
  std::ostringstream err;
  std::string problem;
  std::optional<NameBytes> names =
      machine_name_bytes(jose, "PC", std::nullopt, windows, err, problem);
  ASSERT_TRUE(names) << problem;
  EXPECT_EQ(names->user, "Jos\xE9");
  EXPECT_EQ(err.str(), "");
  // --code-page wins over the machine's.
  names = machine_name_bytes(lukasz, "PC", 1250u, windows, err, problem);
  ASSERT_TRUE(names) << problem;
  EXPECT_EQ(names->user, "\xA3ukasz");
  EXPECT_FALSE(machine_name_bytes("dev01", lukasz, std::nullopt, windows, err, problem));
  EXPECT_NE(problem.find("'\xC5\x81' (U+0141) in the name '\xC5\x81ukasz' is not in "
                         "this machine's ANSI code page 1252: give --code-page"),
            std::string::npos)
      << problem;

  names =
      machine_name_bytes(jose, "PC", std::nullopt, CommandEnvironment{}, err, problem);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->user, jose);
  EXPECT_EQ(err.str().find("machine-id: warning: the user name 'Jos\xC3\xA9' has"), 0u)
      << err.str();
}

}  // namespace
}  // namespace hwid
