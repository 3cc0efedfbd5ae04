#include "tools/audit_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "identifier/machine_id.h"
#include "tools/audit_format.h"
#include "tools/audit_model.h"
#include "tools/command_run_for_test.h"

namespace hwid {
namespace {

using AuditRun = ToolRun;

// Runs audit on `table`, given on standard input, searching only `range`.
AuditRun run_audit(std::vector<std::string> args, const std::string& table,
                   SeedRange range = {100000, 100099}) {
  args.insert(args.begin(), "audit");
  args.push_back("-");
  CommandEnvironment environment;
  environment.range = range;
  return run_machine_id_for_test(args, table, environment);
}

// The identifier of a machine with these names whose seed is `seed`.
std::string id_with_seed(const std::string& user, const std::string& computer,
                         std::int32_t seed) {
  const std::uint32_t serial =
      static_cast<std::uint32_t>(seed) - fold_name(user) - fold_name(computer);
  return derive_machine_id({user, serial, computer});
}

// A fleet with every finding (serials worked out apart from the project's
// code, in Python). DESK-B and DESK-C fold one apart, so bob on
// both with one serial has seeds 100002 and 100003; dave on PC-1 and PC-2
// has one seed, so one identifier, from two serials.
class AuditFleetTest : public ::testing::Test {
 protected:
  const std::string jose = "Jos\xC3\xA9";  // UTF-8
  const std::string ok = id_with_seed("alice", "DESK-A", 100001);
  const std::string cloned1 = id_with_seed("bob", "DESK-B", 100002);
  const std::string cloned2 = id_with_seed("bob", "DESK-C", 100003);
  const std::string shared = id_with_seed("dave", "PC-1", 100004);
  const std::string twice = id_with_seed(jose, "PC-J", 100006);
  const std::string absent = derive_machine_id({"", 7, ""});  // seed 7: not searched
  std::string upper(std::string text) {
    for (char& ch : text)
      ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
  }
  std::string table() {
    return "Customer,identifier,User,COMPUTER\r\n"
           "Acme," +
           ok + ",alice,DESK-A\r\n" + "Bolt," + cloned1 + ",bob,DESK-B\r\n" + "Bolt," +
           cloned2 + ",bob,DESK-C\r\n" + "\"Crane, Ltd\"," + shared + ",dave,PC-1\r\n" +
           "\"Crane, Ltd\"," + shared + ",dave,PC-2\r\n" + "\"Dyne \"\"2\"\"\"," + twice +
           "," + jose + ",PC-J\r\n" + "Dyne," + upper(twice) + "," + jose + ",PC-J\r\n" +
           "Echo," + absent + ",eve,PC-E\r\n" + "Fox,xyz,fay,PC-F\r\n";
  }
};

TEST_F(AuditFleetTest, EveryRowGetsSeedSerialFindingAndGroup) {
  const AuditRun run = run_audit({}, table());
  EXPECT_EQ(run.status, kToolNotFoundOrFinding);
  const std::string expected =
      "Customer,identifier,User,COMPUTER,seed,serial,finding,group\n"
      "Acme," +
      ok + ",alice,DESK-A,100001,FF1E-1D0E,ok,\n" + "Bolt," + cloned1 +
      ",bob,DESK-B,100002,FF24-2351,cloned-volume,1\n" + "Bolt," + cloned2 +
      ",bob,DESK-C,100003,FF24-2351,cloned-volume,1\n" + "\"Crane, Ltd\"," + shared +
      ",dave,PC-1,100004,0001-B6EA,shared-identifier,2\n" + "\"Crane, Ltd\"," + shared +
      ",dave,PC-2,100004,0001-B6E9,shared-identifier,2\n" + "\"Dyne \"\"2\"\"\"," +
      twice + "," + jose + ",PC-J,100006,0013-00EB,duplicate,3\n" + "Dyne," +
      upper(twice) + "," + jose + ",PC-J,100006,0013-00EB,duplicate,3\n" + "Echo," +
      absent + ",eve,PC-E,,,not-hwid,\n" + "Fox,xyz,fay,PC-F,,,malformed,\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_NE(run.err.find("2 names have non-ASCII characters"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("9 rows: 1 malformed, 1 not-hwid, 2 cloned-volume, "
                         "2 shared-identifier, 2 duplicate, 1 ok"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("7 distinct machines; identifiers shared by chance alone, "
                         "expected: 4.89e-09"),
            std::string::npos)
      << run.err;
}

TEST_F(AuditFleetTest, JsonLinesCarryTheSameNames) {
  const AuditRun run = run_audit({"--format", "jsonl"}, table());
  EXPECT_EQ(run.status, kToolNotFoundOrFinding);
  std::istringstream lines(run.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 9u) << run.out;
  EXPECT_EQ(rows[1],
            "{\"Customer\":\"Bolt\",\"identifier\":\"" + cloned1 +
                "\",\"User\":\"bob\",\"COMPUTER\":\"DESK-B\",\"seed\":\"100002\","
                "\"serial\":\"FF24-2351\",\"finding\":\"cloned-volume\",\"group\":1}");
  EXPECT_EQ(rows[5],
            "{\"Customer\":\"Dyne \\\"2\\\"\",\"identifier\":\"" + twice +
                "\",\"User\":\"" + jose +
                "\",\"COMPUTER\":\"PC-J\",\"seed\":\"100006\","
                "\"serial\":\"0013-00EB\",\"finding\":\"duplicate\",\"group\":3}");
  EXPECT_EQ(rows[8],
            "{\"Customer\":\"Fox\",\"identifier\":\"xyz\",\"User\":\"fay\","
            "\"COMPUTER\":\"PC-F\",\"seed\":null,\"serial\":null,"
            "\"finding\":\"malformed\",\"group\":null}");
}

// José under code page 1252 folds as 4A 6F 73 E9, so the implied serial is
// that of those bytes, and no warning is given.
TEST_F(AuditFleetTest, CodePageGivesTheSerialWindowsHad) {
  const std::string id = id_with_seed("Jos\xE9", "PC-J", 100010);
  const AuditRun run =
      run_audit({"--code-page", "1252"},
                "identifier,user,computer\n" + id + "," + jose + ",PC-J\n");
  EXPECT_EQ(run.status, kToolSuccess) << run.err;
  EXPECT_EQ(run.out, "identifier,user,computer,seed,serial,finding,group\n" + id + "," +
                         jose + ",PC-J,100010,0003-49AF,ok,\n");
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;

  // A name the code page cannot give makes its row malformed, named, and
  // the rest of the table goes on.
  const AuditRun unmappable = run_audit(
      {"--code-page", "1252"},
      "identifier,user,computer\n" + id + ",\xC5\x81,PC\n" + id + "," + jose + ",PC-J\n");
  EXPECT_EQ(unmappable.status, kToolNotFoundOrFinding);
  EXPECT_EQ(unmappable.out, "identifier,user,computer,seed,serial,finding,group\n" + id +
                                ",\xC5\x81,PC,,,malformed,\n" + id + "," + jose +
                                ",PC-J,100010,0003-49AF,ok,\n");
  EXPECT_NE(unmappable.err.find("line 2: '\xC5\x81' (U+0141)"), std::string::npos)
      << unmappable.err;
}

// The same from a row's own code_page (its header name with spaces around
// it, as a person typed it): the message names the row's page, not an
// option that was never given; invalid UTF-8 is the row's fault alone too.
TEST_F(AuditFleetTest, ARowItsCodePageCannotGiveIsMalformedAndTheRestGoesOn) {
  const std::string id = id_with_seed("Jos\xE9", "PC-J", 100010);
  const AuditRun run = run_audit(
      {}, "identifier,user,computer, code_page \n" + id + ",\xC5\x81,PC,1252\n" + id +
              ",Jos\xC3,PC,1252\n" + id + "," + jose + ",PC-J,1252\n");
  EXPECT_EQ(run.status, kToolNotFoundOrFinding);
  EXPECT_EQ(run.out, "identifier,user,computer, code_page ,seed,serial,finding,group\n" +
                         id + ",\xC5\x81,PC,1252,,,malformed,\n" + id +
                         ",Jos\xC3,PC,1252,,,malformed,\n" + id + "," + jose +
                         ",PC-J,1252,100010,0003-49AF,ok,\n");
  EXPECT_NE(
      run.err.find("line 2: '\xC5\x81' (U+0141) in the name '\xC5\x81' is not in code "
                   "page 1252, the row's code_page"),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("line 3: the name 'Jos...' is not valid UTF-8"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("--code-page"), std::string::npos) << run.err;
}

// Each row folds the bytes of its own code page (written here by hand: Ł is
// A3 in 1250 and D9 in 1257, Д... C4 EC E8 F2 F0 E8 E9 in 1251); an empty
// value takes --code-page, or without it the UTF-8 bytes, which alone
// count toward the warning. A page that is none makes its row malformed
// and names the value; the rest goes on.
TEST_F(AuditFleetTest, EachRowFoldsInItsOwnCodePage) {
  const std::string pawel_1250 = id_with_seed("PAWE\xA3", "PC", 100020);
  // One serial (000C-EC41, worked out in Python): the seed of the 1257
  // bytes is 54 above.
  const std::string pawel_1257 = id_with_seed("PAWE\xD9", "PC", 100074);
  const std::string dmitry =
      id_with_seed("\xC4\xEC\xE8\xF2\xF0\xE8\xE9", "PC-RU", 100021);
  const std::string zoe_utf8 = id_with_seed("Zo\xC3\xAB", "PC-UK", 100022);
  const std::string zoe_1252 = id_with_seed("Zo\xEB", "PC-UK", 100023);
  const std::string table =
      "identifier,user,computer,CODE_PAGE\n" + pawel_1250 + ",PAWE\xC5\x81,PC,1250\n" +
      pawel_1257 + ",PAWE\xC5\x81,PC,1257\n" + dmitry +
      ",\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9,PC-RU,1251\n" +
      zoe_utf8 + ",Zo\xC3\xAB,PC-UK,\n" + ok + ",alice,DESK-A,437\n";
  const AuditRun run = run_audit({}, table);
  EXPECT_EQ(run.status, kToolNotFoundOrFinding);
  const std::string added[] = {",100020,000C-EC41,cloned-volume,1",
                               ",100074,000C-EC41,cloned-volume,1", ",100021,",
                               ",100022,", ",,,malformed,"};
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  for (const std::string& expected : added) {
    ASSERT_TRUE(std::getline(lines, line)) << run.out;
    EXPECT_NE(line.find(expected), std::string::npos) << line;
  }
  EXPECT_NE(
      run.err.find("standard input, line 6: code_page '437' is not one of 874, 932, "
                   "936, 949, 950, 1250 to 1258, 65001: the row is malformed"),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("warning: 1 name has non-ASCII"), std::string::npos) << run.err;

  // --code-page fills the empty values only.
  const AuditRun defaulted = run_audit(
      {"--code-page", "1252"},
      "identifier,user,computer,code_page\n" + zoe_1252 + ",Zo\xC3\xAB,PC-UK,\n" +
          dmitry +
          ",\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9,PC-RU,1251\n");
  EXPECT_EQ(defaulted.status, kToolSuccess) << defaulted.err;
  EXPECT_EQ(defaulted.err.find("warning"), std::string::npos) << defaulted.err;

  const AuditRun twice = run_audit({}, "identifier,user,computer,code_page,Code_Page\n");
  EXPECT_EQ(twice.status, kToolUsageError);
  EXPECT_NE(twice.err.find("the header must name the column 'code_page' once"),
            std::string::npos)
      << twice.err;
}

TEST(AuditCommandTest, AllRowsOkExitsZero) {
  const std::string id = id_with_seed("u", "c", 100050);
  const AuditRun run =
      run_audit({"--threads", "2"}, "user,computer,identifier\nu,c," + id + "\n");
  EXPECT_EQ(run.status, kToolSuccess) << run.err;
  EXPECT_EQ(run.out.substr(run.out.size() - 5), ",ok,\n") << run.out;
  EXPECT_NE(run.err.find("1 row: 0 malformed"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 distinct machine; identifiers shared by chance alone, "
                         "expected: 0\n"),
            std::string::npos)
      << run.err;
  // A header alone: nothing to find, and exactly 0 expected, not -0.
  const AuditRun empty = run_audit({}, "user,computer,identifier\n");
  EXPECT_EQ(empty.status, kToolSuccess) << empty.err;
  EXPECT_NE(empty.err.find("0 distinct machines; identifiers shared by chance alone, "
                           "expected: 0\n"),
            std::string::npos)
      << empty.err;
}

// Bad tables and invocations stop before any search, print nothing on
// standard output, and name the problem.
TEST(AuditCommandTest, BadInputStopsWithTheProblem) {
  const std::string id = id_with_seed("u", "c", 100050);
  const struct {
    std::vector<std::string> args;
    std::string table;
    const char* problem;
  } cases[] = {
      {{},
       "identifier,user,computer\n" + id + ",u,c\n\"open,x,y\n",
       "standard input, line 3: a quoted field that begins here is never closed"},
      {{},
       "identifier,user,computer\n" + id + ",u\n",
       "standard input, line 2: 2 fields, but the header has 3"},
      {{}, "identifier,user,host\n", "the header must name the column 'computer'"},
      {{},
       "identifier,user,computer,User\n",
       "the header must name the column 'user' once"},
      {{}, "", "standard input is empty"},
      {{"--format", "xml"}, "", "invalid format 'xml'"},
      {{"--threads", "0"}, "", "invalid thread count '0'"},
      {{"--code-page", "437"}, "", "invalid code page '437'"},
      {{"--bogus"}, "", "unknown option '--bogus'"},
  };
  for (const auto& c : cases) {
    const AuditRun run = run_audit(c.args, c.table);
    EXPECT_EQ(run.status, kToolUsageError) << c.problem;
    EXPECT_EQ(run.out, "") << c.problem;
    EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
  }
  // A directory is named as one; a usage error is short, and says where
  // the whole help is.
  const ToolRun directory = run_machine_id_for_test({"audit", "."});
  EXPECT_EQ(directory.status, kToolUsageError);
  EXPECT_EQ(directory.err, "machine-id audit: '.' is a directory: give a CSV file\n");
  const AuditRun unknown = run_audit({"--bogus"}, "");
  EXPECT_EQ(
      unknown.err,
      "machine-id audit: unknown option '--bogus'\n"
      "usage: machine-id audit [--code-page CP] [--format csv|jsonl|html] [--threads N]\n"
      "                        FILE|-\n"
      "Try 'machine-id audit --help' for more information.\n");
}

// The command's own stages: its options, and the table of formats.
TEST(AuditStagesTest, OptionsNeedOneInput) {
  std::string problem;
  AuditOptions options = parse_audit_options(
      std::vector<std::string>{"--format", "html", "--threads", "2", "-"}, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(options.format, "html");
  EXPECT_EQ(options.operands, std::vector<std::string>{"-"});
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"a.csv", "b.csv"}, {"--format"}}) {
    parse_audit_options(args, problem);
    EXPECT_NE(problem, "") << args.size();
  }
}

TEST(AuditStagesTest, FormatsAreFoundByName) {
  EXPECT_NE(find_audit_format("html"), nullptr);
  EXPECT_EQ(find_audit_format("xml"), nullptr);
  EXPECT_EQ(audit_format_names(), "csv|jsonl|html");
}

}  // namespace
}  // namespace hwid
