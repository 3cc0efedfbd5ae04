// The C interface where it does not depend on the machine: its arguments,
// the derivation on given bytes, its texts. Expected identifiers are md5sum's
// of the seed texts.
#include "machine/hwid.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <variant>

#include "machine/machine_query.h"
#endif

namespace {

// An output buffer that shows whether anything was written to it.
struct Output {
  char bytes[64];
  Output() { std::memset(bytes, '#', sizeof bytes); }
  bool untouched() const {
    for (char byte : bytes) {
      if (byte != '#') return false;
    }
    return true;
  }
};

std::string derived(const char* user, std::size_t user_length, std::uint32_t serial,
                    const char* computer, std::size_t computer_length) {
  Output out;
  EXPECT_EQ(hwid_derive_identifier(user, user_length, serial, computer, computer_length,
                                   out.bytes, HWID_IDENTIFIER_SIZE),
            HWID_OK);
  return out.bytes;
}

TEST(HwidDeriveIdentifier, GivesTheIdentifierOfTheBytesGiven) {
  const struct {
    const char* what;
    std::string user;
    std::uint32_t serial;
    std::string computer;
    const char* identifier;
  } cases[] = {
      {"worked example (seed 438859677)", "dev01", 0x1A2B3C4D, "PC-4F",
       "9d95d5278cbd6ac4957bb0540dd6a07b"},
      {"second worked example (seed -1637289485)", "Admin", 0xC0FFEE00, "DESKTOP-7Q2",
       "ea490c165cfc87e526fe5fb530b7a06f"},
      {"empty names, serial 0 (seed 0)", "", 0, "", "cfcd208495d565ef66e7dff9f98764da"},
      {"bytes above 0x7F (E9 74 E9 folds to 0xFFFF8E0D)", "\xE9t\xE9", 0, "",
       "fc3a54eada18c852e3365bdf23c2109f"},
      {"a NUL inside a name counts (0xFFFFA4AB)", std::string("\0AB", 3), 0, "",
       "ae038d89ea534d703b8fea6547cbaa1c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(derived(c.user.data(), c.user.size(), c.serial, c.computer.data(),
                      c.computer.size()),
              c.identifier)
        << c.what;
  }
}

TEST(HwidDeriveIdentifier, ReadsOnlyTheLengthGivenAndNeedsNoTerminator) {
  const char user[] = {'d', 'e', 'v', '0', '1', 'X', 'Y', 'Z'};  // no NUL
  EXPECT_EQ(derived(user, 5, 0x1A2B3C4D, "PC-4F and more", 5),
            "9d95d5278cbd6ac4957bb0540dd6a07b");
  // NULL with length 0 is the empty name.
  EXPECT_EQ(derived(nullptr, 0, 0, nullptr, 0), "cfcd208495d565ef66e7dff9f98764da");
}

TEST(HwidDeriveIdentifier, WritesExactlyTheIdentifierAndItsTerminator) {
  Output out;
  ASSERT_EQ(hwid_derive_identifier("dev01", 5, 0x1A2B3C4D, "PC-4F", 5, out.bytes, 33),
            HWID_OK);
  EXPECT_EQ(std::strlen(out.bytes), 32u);
  EXPECT_EQ(out.bytes[33], '#');
}

TEST(HwidBadArguments, WriteNothing) {
  const char* name = "dev01";
  const struct {
    const char* what;
    const char* user;
    std::size_t user_length;
    const char* computer;
    std::size_t computer_length;
    bool identifier_given;
    std::size_t size;
  } derive_cases[] = {
      {"NULL user name with a length", nullptr, 1, name, 5, true, 33},
      {"NULL computer name with a length", name, 5, nullptr, 1, true, 33},
      {"NULL identifier", name, 5, name, 5, false, 33},
      {"identifier buffer of 32", name, 5, name, 5, true, 32},
      {"identifier buffer of 0", name, 5, name, 5, true, 0},
  };
  for (const auto& c : derive_cases) {
    Output out;
    EXPECT_EQ(
        hwid_derive_identifier(c.user, c.user_length, 1, c.computer, c.computer_length,
                               c.identifier_given ? out.bytes : nullptr, c.size),
        HWID_BAD_ARGUMENT)
        << c.what;
    EXPECT_TRUE(out.untouched()) << c.what;
  }

  Output identifier;
  EXPECT_EQ(hwid_machine_identifier(nullptr, 33), HWID_BAD_ARGUMENT);
  EXPECT_EQ(hwid_machine_identifier(identifier.bytes, 32), HWID_BAD_ARGUMENT);
  EXPECT_TRUE(identifier.untouched());

  char user[HWID_NAME_SIZE];
  char computer[HWID_NAME_SIZE];
  std::memset(user, '#', sizeof user);
  std::memset(computer, '#', sizeof computer);
  std::uint32_t serial = 7;
  const struct {
    const char* what;
    char* user;
    std::size_t user_size;
    char* computer;
    std::size_t computer_size;
    std::uint32_t* serial;
  } property_cases[] = {
      {"NULL user name buffer", nullptr, 256, computer, 256, &serial},
      {"user name buffer of 255", user, 255, computer, 256, &serial},
      {"NULL computer name buffer", user, 256, nullptr, 256, &serial},
      {"computer name buffer of 255", user, 256, computer, 255, &serial},
      {"NULL serial", user, 256, computer, 256, nullptr},
  };
  for (const auto& c : property_cases) {
    EXPECT_EQ(hwid_machine_properties(c.user, c.user_size, c.computer, c.computer_size,
                                      c.serial),
              HWID_BAD_ARGUMENT)
        << c.what;
  }
  EXPECT_EQ(std::string(user, sizeof user), std::string(sizeof user, '#'));
  EXPECT_EQ(std::string(computer, sizeof computer), std::string(sizeof computer, '#'));
  EXPECT_EQ(serial, 7u);
}

TEST(HwidStatusText, OneSentenceForEachStatusAndOneForAnyOtherNumber) {
  std::set<std::string> texts;
  for (int status = HWID_OK; status <= HWID_NOT_IN_CODE_PAGE; ++status) {
    const std::string text = hwid_status_text(status);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '.') << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 14u);
  const std::string unknown = hwid_status_text(HWID_NOT_IN_CODE_PAGE + 1);
  EXPECT_EQ(texts.count(unknown), 0u);
  for (int status : {-1, INT_MIN, INT_MAX}) EXPECT_EQ(hwid_status_text(status), unknown);
}

TEST(HwidVersion, IsTheProjectsVersionInTheLibraryAndTheHeader) {
  EXPECT_STREQ(hwid_version(), HWID_EXPECTED_VERSION);
  EXPECT_EQ(std::to_string(HWID_VERSION_MAJOR) + "." +
                std::to_string(HWID_VERSION_MINOR) + "." +
                std::to_string(HWID_VERSION_PATCH),
            HWID_EXPECTED_VERSION);
}

TEST(HwidDeriveIdentifier, GivesTheSameFromManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (std::size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&wrong, t] {
      for (int k = 0; k < 2000; ++k) {
        char out[HWID_IDENTIFIER_SIZE];
        if (hwid_derive_identifier("dev01", 5, 0x1A2B3C4D, "PC-4F", 5, out, sizeof out) !=
                HWID_OK ||
            std::strcmp(out, "9d95d5278cbd6ac4957bb0540dd6a07b") != 0) {
          ++wrong[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

#ifdef _WIN32
// On Windows (here, whatever machine Wine makes), the C calls read the
// machine as the C++ ones do.
TEST(HwidMachine, CallsAgreeWithTheQueries) {
  char identifier[HWID_IDENTIFIER_SIZE];
  ASSERT_EQ(hwid_machine_identifier(identifier, sizeof identifier), HWID_OK);
  const auto expected = hwid::this_machine_identifier();
  ASSERT_TRUE(std::holds_alternative<std::string>(expected));
  EXPECT_EQ(identifier, std::get<std::string>(expected));

  char user[HWID_NAME_SIZE];
  char computer[HWID_NAME_SIZE];
  std::uint32_t serial = 0;
  ASSERT_EQ(
      hwid_machine_properties(user, sizeof user, computer, sizeof computer, &serial),
      HWID_OK);
  EXPECT_EQ(derived(user, std::strlen(user), serial, computer, std::strlen(computer)),
            identifier);
}
#endif

}  // namespace
