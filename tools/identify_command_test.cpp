#include "tools/identify_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/command_run_for_test.h"

namespace hwid {
namespace {

ToolRun run_tool(const std::vector<std::string>& args,
                 CommandEnvironment environment = {}) {
  return run_machine_id_for_test(args, "", environment);
}

constexpr const char kWorkedExampleId[] = "9d95d5278cbd6ac4957bb0540dd6a07b";

TEST(MachineIdToolTest, PrintsTheIdentifierAndALineEnd) {
  for (const char* serial : {"1A2B-3C4D", "1a2b3c4d", "0x1A2B3C4D"}) {
    const ToolRun run =
        run_tool({"--user", "dev01", "--computer", "PC-4F", "--serial", serial});
    EXPECT_EQ(run.status, kToolSuccess) << serial;
    EXPECT_EQ(run.out, std::string(kWorkedExampleId) + "\n") << serial;
    EXPECT_EQ(run.err, "") << serial;
  }
  // Options in any order.
  EXPECT_EQ(
      run_tool({"--serial", "C0FFEE00", "--computer", "DESKTOP-7Q2", "--user", "Admin"})
          .out,
      "ea490c165cfc87e526fe5fb530b7a06f\n");
}

TEST(MachineIdToolTest, NamesAreTakenAsTheirBytes) {
  // Seed 0: empty names; a leading "--" is a name, not an option.
  EXPECT_EQ(run_tool({"--user", "", "--computer", "", "--serial", "0"}).out,
            "cfcd208495d565ef66e7dff9f98764da\n");
  // \xE9 t \xE9 folds to 0xFFFF8E0D; + 0x000071F3 gives seed 0.
  EXPECT_EQ(run_tool({"--user", "\xE9t\xE9", "--computer", "", "--serial", "71F3"}).out,
            "cfcd208495d565ef66e7dff9f98764da\n");
  const ToolRun dashes =
      run_tool({"--user", "--explain", "--computer", "--help", "--serial", "0"});
  EXPECT_EQ(dashes.status, kToolSuccess);
  EXPECT_EQ(dashes.out.size(), 33u);
}

TEST(MachineIdToolTest, ExplainShowsEveryStep) {
  const ToolRun run = run_tool(
      {"--explain", "--user", "dev01", "--computer", "PC-4F", "--serial", "1A2B-3C4D"});
  EXPECT_EQ(run.status, kToolSuccess);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "user name \"dev01\", 5 bytes\n"
            "  byte        contribution  fold so far\n"
            "  0x64 d               +8  0x00000008\n"
            "  0x65 e               +9  0x00000089\n"
            "  0x76 v              +26  0x000008AA\n"
            "  0x30 0               +0  0x00008AA0\n"
            "  0x31 1               +1  0x0008AA01\n"
            "  fold 0x0008AA01\n"
            "computer name \"PC-4F\", 5 bytes\n"
            "  byte        contribution  fold so far\n"
            "  0x50 P              -12  0xFFFFFFF4\n"
            "  0x43 C              +12  0xFFFFFF4C\n"
            "  0x2D -              -47  0xFFFFF491\n"
            "  0x34 4               +4  0xFFFF4914\n"
            "  0x46 F              +15  0xFFF4914F\n"
            "  fold 0xFFF4914F\n"
            "serial 0x1A2B3C4D (vol prints 1A2B-3C4D)\n"
            "sum 0x0008AA01 + 0xFFF4914F + 0x1A2B3C4D = 0x1A28779D (modulo 2^32)\n"
            "seed text \"438859677\" (the sum as signed 32-bit decimal)\n"
            "identifier 9d95d5278cbd6ac4957bb0540dd6a07b (MD5 of the seed text)\n");
}

TEST(MachineIdToolTest, ExplainShowsIgnoredAndNonAsciiBytes) {
  const std::string out = run_tool({"--explain", "--user", "", "--computer",
                                    "DESKTOP-7Q2 \xE9", "--serial", "C0FFEE00"})
                              .out;
  EXPECT_NE(out.find("user name \"\", 0 bytes\n  fold 0x00000000\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("computer name \"DESKTOP-7Q2 \\xE9\", 13 bytes\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  bytes 9 to 13 ignored: only the first 8 count\n"
                     "  fold 0xDD5E7211\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("seed text \"-1637982191\""), std::string::npos) << out;
}

// With --code-page, a name folds as the bytes Windows read (written here in
// hex), and without it, as its UTF-8 bytes, with a warning.
TEST(MachineIdToolTest, CodePageFoldsTheBytesWindowsRead) {
  const struct {
    const char* name;
    const char* code_page;
    const char* windows_bytes;
  } cases[] = {
      {"Jos\xC3\xA9", "1252", "\x4A\x6F\x73\xE9"},
      {"\xC5\x81ukasz", "1250", "\xA3\x75\x6B\x61\x73\x7A"},
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "1251", "\xC8\xE2\xE0\xED"},
      {"\xE7\x94\xB0\xE4\xB8\xAD", "932", "\x93\x63\x92\x86"},
  };
  for (const auto& c : cases) {
    const ToolRun windows = run_tool(
        {"--user", c.windows_bytes, "--computer", "PC-4F", "--serial", "1A2B-3C4D"});
    const ToolRun converted = run_tool({"--code-page", c.code_page, "--user", c.name,
                                        "--computer", "PC-4F", "--serial", "1A2B-3C4D"});
    EXPECT_EQ(converted.status, kToolSuccess) << c.code_page << converted.err;
    EXPECT_EQ(converted.out, windows.out) << c.code_page;
    EXPECT_EQ(converted.err, "") << c.code_page;

    const ToolRun unconverted =
        run_tool({"--user", c.name, "--computer", "PC-4F", "--serial", "1A2B-3C4D"});
    EXPECT_EQ(unconverted.status, kToolSuccess);
    EXPECT_NE(unconverted.out, windows.out) << c.code_page;
    EXPECT_EQ(unconverted.err.find("machine-id: warning: the user name"), 0u)
        << unconverted.err;
    EXPECT_NE(unconverted.err.find("--code-page"), std::string::npos);
    EXPECT_EQ(std::count(unconverted.err.begin(), unconverted.err.end(), '\n'), 1);
  }
  // --explain shows the converted bytes.
  const std::string explained =
      run_tool({"--explain", "--code-page", "1252", "--user", "Jos\xC3\xA9", "--computer",
                "", "--serial", "0"})
          .out;
  EXPECT_NE(explained.find("user name \"Jos\\xE9\", 4 bytes"), std::string::npos)
      << explained;
}

TEST(MachineIdToolTest, CodePageRefusesWhatWindowsCouldNotHaveRead) {
  const struct {
    const char* name;
    const char* code_page;
    const char* problem;
  } cases[] = {
      {"\xC5\x81ukasz", "1252", "'\xC5\x81' (U+0141) in the name"},
      {"Jos\xE9", "1252", "not valid UTF-8: byte 0xE9 at position 4"},
      {"dev01", "437", "invalid code page '437'"},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_tool({"--code-page", c.code_page, "--user", c.name,
                                  "--computer", "PC-4F", "--serial", "1"});
    EXPECT_EQ(run.status, kToolUsageError) << c.problem;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
  }
}

TEST(MachineIdToolTest, HelpPrintsUsage) {
  const ToolRun run = run_tool({"--help"});
  EXPECT_EQ(run.status, kToolSuccess);
  EXPECT_EQ(run.out.rfind("usage: machine-id --user NAME", 0), 0u) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(MachineIdToolTest, BadInvocationsNameTheProblem) {
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{}, "missing option --user"},
      {{"--user", "a", "--serial", "1"}, "missing option --computer"},
      {{"--user", "a", "--computer", "b"}, "missing option --serial"},
      {{"--user", "a", "--computer", "b", "--serial", "1", "--verbose"},
       "unknown option '--verbose'"},
      {{"dev01"}, "unknown option 'dev01'"},
      {{"--user", "a", "--computer", "b", "--serial"}, "option --serial needs a value"},
      {{"--user", "a", "--user", "b"}, "option --user is given twice"},
      {{"--user", "a", "--computer", "b", "--serial", "123456789"},
       "invalid serial '123456789'"},
      {{"--user", "a", "--computer", "b", "--serial", ""}, "invalid serial ''"},
      {{"--user", "a", "--computer", "b", "--serial", "1A2B:3C4D"},
       "invalid serial '1A2B:3C4D'"},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_tool(c.args);
    EXPECT_EQ(run.status, kToolUsageError) << c.problem;
    EXPECT_EQ(run.out, "") << c.problem;
    EXPECT_EQ(run.err.rfind(std::string("machine-id: ") + c.problem, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("usage: machine-id"), std::string::npos) << c.problem;
  }
}

}  // namespace
}  // namespace hwid
