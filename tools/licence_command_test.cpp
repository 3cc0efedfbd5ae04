// machine-id licence: what each command says and its exit status, for
// licences valid and not, and for bad input.
#include "tools/licence_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "licence/testdata/licence_fixture.h"
#include "tools/command_run_for_test.h"

namespace hwid {
namespace {

constexpr char kDev01[] = "9d95d5278cbd6ac4957bb0540dd6a07b";

class LicenceCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() /
        ("machine-id-licence-test-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    key_ = write("key.pem", fixture::kPrivateKey);
    public_key_ = write("public.pem", fixture::kPublicKey);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string write(const std::string& name, const std::string& contents) {
    const std::filesystem::path path = directory_ / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
  }

  ToolRun issue(std::vector<std::string> more) {
    std::vector<std::string> args = {"licence", "issue", "--key", key_};
    args.insert(args.end(), more.begin(), more.end());
    return run_machine_id_for_test(args);
  }

  ToolRun check(const std::string& licence, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"licence", "check", "--public", public_key_};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(write("licence.txt", licence));
    return run_machine_id_for_test(args);
  }

  std::filesystem::path directory_;
  std::string key_, public_key_;
};

TEST_F(LicenceCommand, IssuesWhatCheckAcceptsAndPrints) {
  const ToolRun issued = issue({"--identifier", "9D95D5278CBD6AC4957BB0540DD6A07B",
                                "--field", "product=Acme Draw", "--identifier", kDev01,
                                "--expires", "2099-12-31", "--field", "seats=5"});
  ASSERT_EQ(issued.status, kToolSuccess) << issued.err;
  const std::string lines = std::string("product: Acme Draw\nseats: 5\nidentifier: ") +
                            kDev01 + "\nidentifier: " + kDev01 +
                            "\nexpires: 2099-12-31\n";
  ASSERT_EQ(issued.out.substr(0, lines.size()), lines);
  EXPECT_EQ(issued.out.substr(lines.size(), 11), "signature: ");
  const ToolRun checked = check(issued.out, {"--identifier", kDev01});
  EXPECT_EQ(checked.status, kToolSuccess) << checked.err;
  EXPECT_EQ(checked.out, lines);
}

TEST_F(LicenceCommand, SaysWhyALicenceIsNotValid) {
  const std::string good = fixture::kOpensslLicence;
  std::string changed = good;
  changed[changed.find("Acme")] = 'a';
  const std::string expired =
      issue({"--identifier", kDev01, "--expires", "2001-02-03", "--allow-expired"}).out;
  const struct {
    std::string licence;
    std::vector<std::string> options;
    const char* says;
  } cases[] = {
      {good,
       {"--identifier", "0123456789abcdef0123456789abcdef"},
       "another machine's: it is for 9d95d5278cbd6ac4957bb0540dd6a07b, "},
      {expired, {}, "expired: its last day was 2001-02-03"},
      {changed, {}, "not signed by this key"},
      {"product: x\nproduct: y\n", {}, "malformed at line 2: 'product' is given twice"},
      {std::string(64 * 1024 + 1, '\n'), {}, "malformed: longer than 65536 bytes"},
  };
  for (const auto& c : cases) {
    const ToolRun run = check(c.licence, c.options);
    EXPECT_EQ(run.status, 1) << c.says;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST_F(LicenceCommand, BadInputIsAUsageError) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"licence"}, "missing command"},
      {{"licence", "sign"}, "unknown command 'sign'"},
      {{"licence", "issue", "--identifier", kDev01}, "missing option --key"},
      {{"licence", "issue", "--key", key_}, "missing option --identifier"},
      {{"licence", "issue", "--key", key_, "--identifier", "xyz"},
       "invalid identifier 'xyz'"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "--expires",
        "2027-02-29"},
       "invalid date"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "--field",
        "Product=x"},
       "invalid field"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "--field", "product="},
       "invalid value"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "--field",
        "note=a\tb"},
       "invalid value"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "--field",
        "expires=x"},
       "is not given by --field"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "--field", "a=1",
        "--field", "a=2"},
       "given twice"},
      {{"licence", "issue", "--key", public_key_, "--identifier", kDev01},
       "is not a P-256 private key"},
      {{"licence", "issue", "--key", (directory_ / "none.pem").string(), "--identifier",
        kDev01},
       "cannot read"},
      {{"licence", "check", "--public", key_, public_key_},
       "is not P-256 public keys in PEM"},
      {{"licence", "check", "--public", public_key_}, "give one LICENCE file"},
      {{"licence", "keygen"}, "give one KEYFILE"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "--expires",
        "2001-02-03"},
       "the day 2001-02-03 has passed"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "--allow-expired"},
       "--allow-expired goes with --expires"},
      {{"licence", "issue", "--key", key_, "--identifier", kDev01, "-o", key_},
       "exists: it is never overwritten"},
      {{"licence", "check", "--public", public_key_, "--on", "2027-13-01", key_},
       "invalid date '2027-13-01'"},
      {{"licence", "public", "--as", "rust", key_}, "invalid language 'rust'"},
      {{"licence", "public", public_key_}, "is not a P-256 private key"},
      {{"licence", "public"}, "give one KEYFILE"},
      {{"licence", "keygen", key_},
       "exists: it is never overwritten ('machine-id licence public "},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_machine_id_for_test(c.args);
    EXPECT_EQ(run.status, kToolUsageError) << c.says;
    EXPECT_EQ(run.out, "") << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

// A file that cannot be read is one line naming it, never the usage text;
// UTF-16 is named as such; a line that ends in white space is pointed at
// when a licence is refused.
TEST_F(LicenceCommand, SaysWhatIsWrongWithTheFilesInOneLine) {
  std::string utf16 = "\xFF\xFE";
  for (const char ch : std::string(fixture::kOpensslLicence)) {
    utf16 += ch;
    utf16 += '\0';
  }
  // A space after a value, and a tab after an identifier.
  const std::string good = fixture::kOpensslLicence;
  const std::size_t line_2 = good.find("\nlicensee");
  const std::string spaced = good.substr(0, line_2) + " " + good.substr(line_2);
  const std::size_t line_3 = good.find("\nidentifier: 19b");
  const std::string spaced_identifier =
      good.substr(0, line_3) + "\t" + good.substr(line_3);
  const std::string none = (directory_ / "none.txt").string();
  const std::string utf16_key = write("utf16.pem", utf16);
  const std::string licence = write("good.licence", fixture::kOpensslLicence);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{"check", "--public", public_key_, none},
       2,
       "machine-id licence check: cannot read '" + none + "'"},
      {{"check", "--public", none, licence}, 2, "cannot read '" + none + "'"},
      {{"check", "--public", public_key_, directory_.string()},
       2,
       "is a directory: give a licence file"},
      {{"check", "--public", directory_.string(), licence},
       2,
       "is a directory: give a PEM file"},
      {{"check", "--public", utf16_key, licence},
       2,
       "utf16.pem' is UTF-16 text: save it as UTF-8"},
      {{"check", "--public",
        write("terminated.pem", std::string(fixture::kPublicKey) + '\0'), licence},
       2,
       "terminated.pem' is not P-256 public keys in PEM (-----BEGIN PUBLIC KEY-----, one "
       "or more, nothing else between them): it ends in a NUL byte"},
      {{"check", "--public", public_key_, write("utf16.licence", utf16)},
       1,
       "utf16.licence: UTF-16 text: save it as UTF-8"},
      {{"check", "--public", public_key_, write("spaced.licence", spaced)},
       1,
       "not signed by this key (or changed after it was signed); line 1 ends in white "
       "space, which an editor or a mail program may have added"},
      {{"check", "--public", public_key_, write("tab.licence", spaced_identifier)},
       1,
       "malformed at line 3: an identifier is 32 lower-case hex digits; line 3 ends in "
       "white space"},
      {{"issue", "--key", none, "--identifier", kDev01}, 2, "cannot read '" + none + "'"},
      {{"issue", "--key", utf16_key, "--identifier", kDev01}, 2, "is UTF-16 text"},
      {{"public", none}, 2, "cannot read '" + none + "'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"licence"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = run_machine_id_for_test(args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// Keys that rotate, a day given, a file written: as a vendor uses them.
TEST_F(LicenceCommand, ChecksWithEitherKeyOnTheDayGivenAndIssuesToANewFile) {
  const std::string both = write(
      "both.pem", std::string(fixture::kOtherPublicKey) + "\n" + fixture::kPublicKey);
  const std::string output = (directory_ / "customer.licence").string();
  const ToolRun issued =
      issue({"--identifier", kDev01, "--expires", "2099-01-31", "--output", output});
  ASSERT_EQ(issued.status, kToolSuccess) << issued.err;
  EXPECT_EQ(issued.out, "");
  std::ifstream file(output, std::ios::binary);
  const std::string licence{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(licence.rfind("identifier: ", 0), 0u) << licence;
  const struct {
    std::string keys;
    std::vector<std::string> options;
    int status;
  } cases[] = {
      {both, {"--on", "2099-01-31"}, kToolSuccess},
      {both, {"--on", "2099-02-01"}, 1},
      {public_key_, {"--identifier", kDev01, "--on", "2026-12-14"}, kToolSuccess},
      {write("other.pem", fixture::kOtherPublicKey), {}, 1},
      {write("with-private.pem", std::string(fixture::kPublicKey) + fixture::kPrivateKey),
       {},
       2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"licence", "check", "--public", c.keys};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(output);
    const ToolRun run = run_machine_id_for_test(args);
    EXPECT_EQ(run.status, c.status) << c.keys << ": " << run.err;
  }
  const ToolRun late = run_machine_id_for_test(
      {"licence", "check", "--public", both, "--on", "2099-02-01", output});
  EXPECT_EQ(late.err, "machine-id licence check: " + output +
                          ": expired: its last day was 2099-01-31, before 2099-02-01\n");
}

TEST_F(LicenceCommand, HelpForTheGroupAndEachCommand) {
  const ToolRun group = run_machine_id_for_test({"licence", "--help"});
  EXPECT_EQ(group.status, kToolSuccess);
  EXPECT_EQ(group.err, "");
  for (const char* command : {"keygen", "public", "issue", "check"}) {
    EXPECT_NE(group.out.find(std::string("machine-id licence ") + command),
              std::string::npos)
        << group.out;
    const ToolRun help = run_machine_id_for_test({"licence", command, "--help"});
    EXPECT_EQ(help.status, kToolSuccess) << command;
    EXPECT_EQ(help.out.rfind(std::string("usage: machine-id licence ") + command, 0), 0u)
        << help.out;
  }
}

// The public key again, from keygen's key and from openssl's (the fixture).
TEST_F(LicenceCommand, PublicPrintsThePublicKeyOfAPrivateKey) {
  const ToolRun shown = run_machine_id_for_test({"licence", "public", key_});
  EXPECT_EQ(shown.status, kToolSuccess) << shown.err;
  EXPECT_EQ(shown.out, fixture::kPublicKey);
  const std::string new_key = (directory_ / "new.pem").string();
  const ToolRun made = run_machine_id_for_test({"licence", "keygen", new_key});
  ASSERT_EQ(made.status, kToolSuccess) << made.err;
  EXPECT_EQ(run_machine_id_for_test({"licence", "public", new_key}).out, made.out);
  const ToolRun c = run_machine_id_for_test({"licence", "public", "--as", "c", key_});
  EXPECT_NE(c.out.find("static const size_t kPublicKeyLength = sizeof kPublicKey - 1;"),
            std::string::npos)
      << c.out;
}

TEST_F(LicenceCommand, KeygenWritesAKeyThatIssuesLicencesItsPublicKeyChecks) {
  const std::string new_key = (directory_ / "new.pem").string();
  const ToolRun made = run_machine_id_for_test({"licence", "keygen", new_key});
  ASSERT_EQ(made.status, kToolSuccess) << made.err;
  EXPECT_EQ(made.out.rfind("-----BEGIN PUBLIC KEY-----\n", 0), 0u);
  public_key_ = write("new-public.pem", made.out);
  key_ = new_key;
  const ToolRun issued = issue({"--identifier", kDev01});
  ASSERT_EQ(issued.status, kToolSuccess) << issued.err;
  EXPECT_EQ(check(issued.out).status, kToolSuccess);
  // Another vendor's public key does not check it.
  public_key_ = write("other-public.pem", fixture::kOtherPublicKey);
  EXPECT_EQ(check(issued.out).status, 1);
}

}  // namespace
}  // namespace hwid
