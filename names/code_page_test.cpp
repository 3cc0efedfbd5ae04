#include "names/code_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace hwid {
namespace {

std::string hex(std::string_view bytes) {
  std::string text;
  for (char ch : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(ch));
    text += digits;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The bytes Windows gives these names under each code page, from its own
// code page tables.
TEST(CodePageTest, NamesBecomeTheBytesWindowsReads) {
  const struct {
    const char8_t* name;
    unsigned code_page;
    const char* bytes;
  } cases[] = {
      {u8"José", 1252, "4A 6F 73 E9"},
      {u8"Łukasz", 1250, "A3 75 6B 61 73 7A"},
      {u8"Иван", 1251, "C8 E2 E0 ED"},
      {u8"田中", 932, "93 63 92 86"},
      {u8"José", 65001, "4A 6F 73 C3 A9"},
      {u8"PC-4F", 1251, "50 43 2D 34 46"},
      {u8"", 932, ""},
      // A letter and a combining mark that the code page has each of.
      {u8"\u05D0\u05B7", 1255, "E0 C7"},     // alef, patah
      {u8"A\u0323nh", 1258, "41 F2 6E 68"},  // A, dot below
      {u8"\u0110\u00F4", 1258, "D0 F4"},     // Đô: letters 1258 has whole
  };
  for (const auto& c : cases) {
    std::string problem;
    const std::optional<std::string> bytes =
        name_in_code_page(utf8(c.name), c.code_page, problem);
    ASSERT_TRUE(bytes) << c.code_page << ": " << problem;
    EXPECT_EQ(hex(*bytes), c.bytes) << c.code_page;
  }
}

// Never a look-alike: the character is named, and the advice follows where
// the code page came from.
TEST(CodePageTest, ACharacterTheCodePageLacksIsNamed) {
  const struct {
    const char8_t* name;
    unsigned code_page;
    CodePageOrigin origin;
    const char* problem;
  } cases[] = {
      {u8"Łukasz", 1252, CodePageOrigin::kGiven, "(U+0141) in the name"},
      {u8"Иван", 1250, CodePageOrigin::kGiven, "(U+0418) in the name"},
      {u8"山田", 1251, CodePageOrigin::kGiven, "(U+5C71) in the name"},
      {u8"Łukasz", 1252, CodePageOrigin::kThisMachine,
       "(U+0141) in the name 'Łukasz' is not in this machine's ANSI code page 1252: "
       "give --code-page CP"},
      // Letters that 1258 and 1255 have only as a letter and a combining
      // mark: GetUserNameA gives '?' for them (as seen under Wine), so no
      // build folds the pair in their place.
      {u8"\u1EA0nh", 1258, CodePageOrigin::kGiven, "(U+1EA0) in the name"},
      {u8"Nguy\u1EC5n", 1258, CodePageOrigin::kGiven, "(U+1EC5) in the name"},
      {u8"\uFB2E", 1255, CodePageOrigin::kGiven, "(U+FB2E) in the name"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(name_in_code_page(utf8(c.name), c.code_page, problem, c.origin),
              std::nullopt);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_NE(problem.find("code page " + std::to_string(c.code_page)), std::string::npos)
        << problem;
  }
  std::string problem;
  name_in_code_page(utf8(u8"Łukasz"), 1252, problem);
  EXPECT_NE(problem.find("look-alike or '?'"), std::string::npos) << problem;
}

TEST(CodePageTest, InvalidUtf8IsRefusedNamingTheByte) {
  for (const char* name : {"Jos\xE9", "\xC0\xAF", "\xED\xA0\x80", "ab\xF5"}) {
    std::string problem;
    EXPECT_EQ(name_in_code_page(name, 1252, problem), std::nullopt) << name;
    EXPECT_NE(problem.find("not valid UTF-8: byte 0x"), std::string::npos) << problem;
  }
  std::string problem;
  EXPECT_EQ(name_in_code_page("Jos\xE9", 65001, problem), std::nullopt);
}

// Messages quote a name whole as long as a Windows name can be (20 CJK
// characters are 60 bytes), and only the start of anything longer, cut
// where a character starts.
TEST(CodePageTest, MessagesQuoteLongNamesInPart) {
  std::string twenty;
  for (int k = 0; k < 20; ++k) twenty += utf8(u8"山");
  std::string problem;
  name_in_code_page(twenty, 1252, problem);
  EXPECT_NE(problem.find("in the name '" + twenty + "'"), std::string::npos) << problem;
  // 63 bytes of 山 and Ł: the 64th byte is within Ł.
  const std::string twenty_one = twenty + utf8(u8"山");
  name_in_code_page(twenty_one + utf8(u8"Ł"), 932, problem);
  EXPECT_NE(problem.find("in the name '" + twenty_one + "...'"), std::string::npos)
      << problem;
  const std::string long_invalid = std::string(100000, 'a') + "\xFF";
  name_in_code_page(long_invalid, 1252, problem);
  EXPECT_EQ(problem.find("the name '" + std::string(64, 'a') + "...' is not valid UTF-8"),
            0u)
      << problem.substr(0, 200);
  EXPECT_LT(problem.size(), 200u);
}

TEST(CodePageTest, NonAsciiUtf8IsNoticed) {
  EXPECT_TRUE(has_non_ascii_utf8("Jos\xC3\xA9"));
  EXPECT_FALSE(has_non_ascii_utf8("dev01"));
  EXPECT_FALSE(has_non_ascii_utf8("Jos\xE9"));  // already code page bytes
  EXPECT_FALSE(has_non_ascii_utf8(""));
}

}  // namespace
}  // namespace hwid
