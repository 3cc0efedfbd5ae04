// machine-id licence: what each command says and its exit status, for
// licences valid and not, and for bad input.
#include "tools/licence_command.h"

#include <gtest/gtest.h>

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
      issue({"--identifier", kDev01, "--expires", "2001-02-03"}).out;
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
      {{"licence", "check", "--public", key_, public_key_}, "is not a P-256 public key"},
      {{"licence", "check", "--public", public_key_}, "give one LICENCE file"},
      {{"licence", "keygen"}, "give one KEYFILE"},
      {{"licence", "keygen", key_}, "exists: it is never overwritten"},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_machine_id_for_test(c.args);
    EXPECT_EQ(run.status, kToolUsageError) << c.says;
    EXPECT_EQ(run.out, "") << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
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
