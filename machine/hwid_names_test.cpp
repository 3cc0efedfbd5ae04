// The C interface's conversions: names to code page bytes (expected bytes
// from the code pages' published tables), serial texts, and the statuses'
// names. The same table runs natively (iconv) and under Wine (Windows'
// own conversion).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine/hwid.h"

namespace hwid {
namespace {

TEST(HwidNameBytes, GivesTheBytesWindowsGivesOrRefuses) {
  const struct {
    const char* name;
    unsigned code_page;
    const char* bytes;  // expected, when status is HWID_OK
    int status;
  } cases[] = {
      {"dev01", 1252, "dev01", HWID_OK},
      {"José", 1252, "Jos\xE9", HWID_OK},
      {"Łukasz", 1250, "\xA3ukasz", HWID_OK},
      {"Дмитрий", 1251, "\xC4\xEC\xE8\xF2\xF0\xE8\xE9", HWID_OK},
      {"山田", 932, "\x8E\x52\x93\x63", HWID_OK},
      {"Łukasz", 65001, "Łukasz", HWID_OK},
      {"", 1252, "", HWID_OK},
      {"Łukasz", 1252, nullptr, HWID_NOT_IN_CODE_PAGE},
      {"A\xCC\xA3", 1258, "A\xF2", HWID_OK},  // A and a combining mark, as typed
      {"\xE1\xBA\xA0", 1258, nullptr, HWID_NOT_IN_CODE_PAGE},  // the one letter Ạ
      {"Jos\xE9", 1252, nullptr, HWID_NOT_IN_CODE_PAGE},       // not UTF-8
      {"dev01", 437, nullptr, HWID_BAD_ARGUMENT},              // not an ANSI code page
  };
  for (const auto& c : cases) {
    char bytes[32];
    std::memset(bytes, '#', sizeof bytes);
    std::size_t length = 99;
    const int status = hwid_name_bytes(c.name, std::strlen(c.name), c.code_page, bytes,
                                       sizeof bytes, &length);
    EXPECT_EQ(status, c.status) << c.name << " in " << c.code_page;
    if (c.status == HWID_OK) {
      EXPECT_EQ(std::string(bytes, length), c.bytes) << c.name << " in " << c.code_page;
    } else {
      EXPECT_EQ(length, 99u) << "nothing written for " << c.name;
    }
  }
  // A buffer one byte short, and no buffer for an empty name.
  char bytes[4];
  std::size_t length = 0;
  EXPECT_EQ(hwid_name_bytes("José", 5, 1252, bytes, 3, &length), HWID_BAD_ARGUMENT);
  EXPECT_EQ(hwid_name_bytes("José", 5, 1252, bytes, 4, &length), HWID_OK);
  EXPECT_EQ(hwid_name_bytes(nullptr, 0, 1252, nullptr, 0, &length), HWID_OK);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(hwid_name_bytes(nullptr, 1, 1252, bytes, 4, &length), HWID_BAD_ARGUMENT);
  EXPECT_EQ(hwid_name_bytes("a", 1, 1252, bytes, 4, nullptr), HWID_BAD_ARGUMENT);
  const std::string long_name(64 * 1024 + 1, 'a');
  std::string room(long_name.size(), '\0');
  EXPECT_EQ(hwid_name_bytes(long_name.data(), long_name.size(), 1252, room.data(),
                            room.size(), &length),
            HWID_BAD_ARGUMENT);
}

TEST(HwidParseSerial, TakesTheFormsMachineIdTakes) {
  const struct {
    const char* text;
    int status;
    std::uint32_t serial;
  } cases[] = {
      {"1A2B-3C4D", HWID_OK, 0x1A2B3C4D},  {"1a2b3c4d", HWID_OK, 0x1A2B3C4D},
      {"0x1a2b3c4d", HWID_OK, 0x1A2B3C4D}, {"0", HWID_OK, 0},
      {"FFFFFFFF", HWID_OK, 0xFFFFFFFF},   {"1A2B3C4D5", HWID_BAD_ARGUMENT, 0},
      {"", HWID_BAD_ARGUMENT, 0},          {"0x", HWID_BAD_ARGUMENT, 0},
      {"1A2B 3C4D", HWID_BAD_ARGUMENT, 0}, {"0x1a2b3c4d0", HWID_BAD_ARGUMENT, 0},
      {"-1", HWID_BAD_ARGUMENT, 0},
  };
  for (const auto& c : cases) {
    std::uint32_t serial = 7;
    EXPECT_EQ(hwid_parse_serial(c.text, &serial), c.status) << c.text;
    EXPECT_EQ(serial, c.status == HWID_OK ? c.serial : 7u) << c.text;
  }
  std::uint32_t serial = 0;
  EXPECT_EQ(hwid_parse_serial(nullptr, &serial), HWID_BAD_ARGUMENT);
  EXPECT_EQ(hwid_parse_serial("0", nullptr), HWID_BAD_ARGUMENT);
}

TEST(HwidStatusName, NamesEveryStatusAsTheHeaderDoes) {
  const struct {
    int status;
    const char* name;
  } cases[] = {
      {HWID_OK, "HWID_OK"},
      {HWID_USER_NAME_FAILED, "HWID_USER_NAME_FAILED"},
      {HWID_VOLUME_FAILED, "HWID_VOLUME_FAILED"},
      {HWID_COMPUTER_NAME_FAILED, "HWID_COMPUTER_NAME_FAILED"},
      {HWID_NOT_AVAILABLE, "HWID_NOT_AVAILABLE"},
      {HWID_BAD_ARGUMENT, "HWID_BAD_ARGUMENT"},
      {HWID_LICENCE_MALFORMED, "HWID_LICENCE_MALFORMED"},
      {HWID_KEY_NOT_P256, "HWID_KEY_NOT_P256"},
      {HWID_SIGNATURE_MISMATCH, "HWID_SIGNATURE_MISMATCH"},
      {HWID_OTHER_IDENTIFIERS, "HWID_OTHER_IDENTIFIERS"},
      {HWID_LICENCE_EXPIRED, "HWID_LICENCE_EXPIRED"},
      {HWID_NO_SUCH_FIELD, "HWID_NO_SUCH_FIELD"},
      {HWID_PROCESS_CODE_PAGE, "HWID_PROCESS_CODE_PAGE"},
      {HWID_NOT_IN_CODE_PAGE, "HWID_NOT_IN_CODE_PAGE"},
  };
  const std::string none = hwid_status_text(-1);
  for (const auto& c : cases) {
    EXPECT_STREQ(hwid_status_name(c.status), c.name);
    EXPECT_NE(hwid_status_text(c.status), none) << c.name;
  }
  EXPECT_STREQ(hwid_status_name(14), "");
  EXPECT_STREQ(hwid_status_name(-1), "");
}

}  // namespace
}  // namespace hwid
