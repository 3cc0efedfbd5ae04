// The queries over the recording stand-in: the calls made, in order, with
// their arguments; which failure decides; and the C interface over them.
#include "machine/machine_query.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "machine/hwid.h"
#include "machine/query_platform.h"
#include "machine/query_platform_stand_in.h"

namespace hwid {
namespace {

const char kGetUserName[] = "GetUserNameA(buffer, 255)";
const char kGetVolumeInformation[] =
    R"(GetVolumeInformationA("C:\", null, 0, &serial, null, null, null, 0))";
const char kGetComputerName[] = "GetComputerNameA(buffer, 255)";
const std::vector<std::string> kAllQueries{kGetUserName, kGetVolumeInformation,
                                           kGetComputerName};

const stand_in::Machine kWorkedExample{"dev01", 0x1A2B3C4D, "PC-4F"};
const char kWorkedExampleIdentifier[] = "9d95d5278cbd6ac4957bb0540dd6a07b";

TEST(MachineQuery, ReadsTheThreePropertiesInOrder) {
  stand_in::reset(kWorkedExample);
  const auto properties = query_machine_properties();
  ASSERT_TRUE(std::holds_alternative<MachineProperties>(properties));
  const auto& read = std::get<MachineProperties>(properties);
  EXPECT_EQ(read.user_name, "dev01");
  EXPECT_EQ(read.volume_serial_number, 0x1A2B3C4Du);
  EXPECT_EQ(read.computer_name, "PC-4F");
  EXPECT_EQ(stand_in::calls(), kAllQueries);

  stand_in::reset(kWorkedExample);
  const auto identifier = this_machine_identifier();
  ASSERT_TRUE(std::holds_alternative<std::string>(identifier));
  EXPECT_EQ(std::get<std::string>(identifier), kWorkedExampleIdentifier);
}

TEST(MachineQuery, LongestNamesFitAndAreTerminated) {
  stand_in::reset({std::string(254, 'u'), 0, std::string(254, 'c')});
  QueriedProperties queried;
  ASSERT_FALSE(query_machine_properties(queried).has_value());
  EXPECT_EQ(queried.user_name_length, 254u);
  EXPECT_EQ(queried.computer_name_length, 254u);
  EXPECT_EQ(std::strlen(queried.user_name), 254u);
  EXPECT_EQ(std::strlen(queried.computer_name), 254u);
}

// Each failing query, in each interface: the first failure decides, later
// queries are not made, Windows' error code is kept, and the C calls write
// nothing.
TEST(MachineQuery, FirstFailingQueryDecides) {
  const struct {
    const char* what;
    stand_in::Machine machine;
    QueryStatus status;
    int c_status;
    std::uint32_t error;
    std::vector<std::string> calls;
  } cases[] = {
      {"user name refused",
       {std::nullopt, 0x1A2B3C4D, "PC-4F"},
       QueryStatus::kUserNameFailed,
       HWID_USER_NAME_FAILED,
       stand_in::kQueryRefused,
       {kGetUserName}},
      {"user name of 255 characters",
       {std::string(255, 'u'), 0x1A2B3C4D, "PC-4F"},
       QueryStatus::kUserNameFailed,
       HWID_USER_NAME_FAILED,
       stand_in::kUserNameTooLong,
       {kGetUserName}},
      {"serial refused",
       {"dev01", std::nullopt, "PC-4F"},
       QueryStatus::kVolumeSerialNumberFailed,
       HWID_VOLUME_FAILED,
       stand_in::kQueryRefused,
       {kGetUserName, kGetVolumeInformation}},
      {"computer name refused",
       {"dev01", 0x1A2B3C4D, std::nullopt},
       QueryStatus::kComputerNameFailed,
       HWID_COMPUTER_NAME_FAILED,
       stand_in::kQueryRefused,
       kAllQueries},
      {"computer name of 255 characters",
       {"dev01", 0x1A2B3C4D, std::string(255, 'c')},
       QueryStatus::kComputerNameFailed,
       HWID_COMPUTER_NAME_FAILED,
       stand_in::kComputerNameTooLong,
       kAllQueries},
      {"all refused",
       {std::nullopt, std::nullopt, std::nullopt},
       QueryStatus::kUserNameFailed,
       HWID_USER_NAME_FAILED,
       stand_in::kQueryRefused,
       {kGetUserName}},
  };
  for (const auto& c : cases) {
    stand_in::reset(c.machine);
    const auto properties = query_machine_properties();
    ASSERT_TRUE(std::holds_alternative<QueryFailure>(properties)) << c.what;
    EXPECT_EQ(std::get<QueryFailure>(properties).status, c.status) << c.what;
    EXPECT_EQ(std::get<QueryFailure>(properties).error_code, c.error) << c.what;
    EXPECT_EQ(stand_in::calls(), c.calls) << c.what;

    stand_in::reset(c.machine);
    const auto identifier = this_machine_identifier();
    ASSERT_TRUE(std::holds_alternative<QueryFailure>(identifier)) << c.what;
    EXPECT_EQ(std::get<QueryFailure>(identifier).status, c.status) << c.what;

    stand_in::reset(c.machine);
    char out[HWID_IDENTIFIER_SIZE] = "untouched";
    EXPECT_EQ(hwid_machine_identifier(out, sizeof out), c.c_status) << c.what;
    EXPECT_STREQ(out, "untouched") << c.what;
    EXPECT_EQ(platform::last_error(), c.error) << c.what;

    stand_in::reset(c.machine);
    char user[HWID_NAME_SIZE] = "untouched";
    char computer[HWID_NAME_SIZE] = "untouched";
    std::uint32_t serial = 7;
    EXPECT_EQ(
        hwid_machine_properties(user, sizeof user, computer, sizeof computer, &serial),
        c.c_status)
        << c.what;
    EXPECT_STREQ(user, "untouched") << c.what;
    EXPECT_STREQ(computer, "untouched") << c.what;
    EXPECT_EQ(serial, 7u) << c.what;
    EXPECT_EQ(platform::last_error(), c.error) << c.what;
  }
}

TEST(MachineQuery, CInterfaceGivesTheMachinesIdentifierAndProperties) {
  stand_in::reset(kWorkedExample);
  char identifier[HWID_IDENTIFIER_SIZE];
  ASSERT_EQ(hwid_machine_identifier(identifier, sizeof identifier), HWID_OK);
  EXPECT_STREQ(identifier, kWorkedExampleIdentifier);
  EXPECT_EQ(stand_in::calls(), kAllQueries);

  stand_in::reset({"Admin", 0xC0FFEE00, "DESKTOP-7Q2"});
  char user[HWID_NAME_SIZE];
  char computer[HWID_NAME_SIZE];
  std::uint32_t serial = 0;
  ASSERT_EQ(
      hwid_machine_properties(user, sizeof user, computer, sizeof computer, &serial),
      HWID_OK);
  EXPECT_STREQ(user, "Admin");
  EXPECT_STREQ(computer, "DESKTOP-7Q2");
  EXPECT_EQ(serial, 0xC0FFEE00u);
  EXPECT_EQ(stand_in::calls(), kAllQueries);
}

TEST(MachineQuery, BadArgumentsMakeNoQuery) {
  stand_in::reset(kWorkedExample);
  char small[HWID_IDENTIFIER_SIZE - 1];
  EXPECT_EQ(hwid_machine_identifier(small, sizeof small), HWID_BAD_ARGUMENT);
  char user[HWID_NAME_SIZE];
  std::uint32_t serial = 0;
  EXPECT_EQ(hwid_machine_properties(user, sizeof user, nullptr, HWID_NAME_SIZE, &serial),
            HWID_BAD_ARGUMENT);
  EXPECT_TRUE(stand_in::calls().empty());
}

// A program whose manifest makes its ANSI code page UTF-8 reads Łukasz as
// C5 81 75..., hwid.exe (the system's 1250) as A3 75...: another identifier,
// which the C interface does not give. ASCII names read alike in both.
TEST(MachineQuery, NamesInAnotherCodePageThanTheSystemsAreRefused) {
  stand_in::Machine utf8_process{"\xC5\x81ukasz", 0x1A2B3C4D, "PC-4F"};
  utf8_process.process_code_page = 65001;
  utf8_process.system_code_page = 1250;
  stand_in::reset(utf8_process);
  char identifier[HWID_IDENTIFIER_SIZE];
  std::memset(identifier, '#', sizeof identifier);
  EXPECT_EQ(hwid_machine_identifier(identifier, sizeof identifier),
            HWID_PROCESS_CODE_PAGE);
  EXPECT_EQ(identifier[0], '#');
  char user[HWID_NAME_SIZE];
  char computer[HWID_NAME_SIZE];
  std::uint32_t serial = 0;
  EXPECT_EQ(
      hwid_machine_properties(user, sizeof user, computer, sizeof computer, &serial),
      HWID_PROCESS_CODE_PAGE);
  const char licence[] =
      "identifier: 00000000000000000000000000000000\nsignature: MAYCAQECAQE=\n";
  // The signature fails first; no code page is looked at before it.
  EXPECT_NE(hwid_check_licence(licence, sizeof licence - 1, "", 0),
            HWID_PROCESS_CODE_PAGE);

  stand_in::Machine ascii = utf8_process;
  ascii.user_name = "Lukasz";
  stand_in::reset(ascii);
  EXPECT_EQ(hwid_machine_identifier(identifier, sizeof identifier), HWID_OK);
  stand_in::Machine same_pages = utf8_process;
  same_pages.system_code_page = 65001;
  stand_in::reset(same_pages);
  EXPECT_EQ(hwid_machine_identifier(identifier, sizeof identifier), HWID_OK);
}

}  // namespace
}  // namespace hwid
