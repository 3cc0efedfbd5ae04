#include "tools/code_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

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

// A name as this platform's arguments carry it: UTF-8 on Linux; on Windows,
// in the ANSI code page of the machine running the test, or nullopt where
// that code page cannot hold it (nobody there could type it).
std::optional<std::string> typed(const char8_t* utf8) {
  const std::string text(reinterpret_cast<const char*>(utf8));
#ifdef _WIN32
  wchar_t wide[64];
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                         static_cast<int>(text.size()), wide, 64);
  char ansi[128];
  BOOL used_default = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, ansi,
                                       sizeof ansi, nullptr, &used_default);
  if (used_default || (size == 0 && length > 0)) return std::nullopt;
  return std::string(ansi, static_cast<std::size_t>(size));
#else
  return text;
#endif
}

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
  };
  int converted = 0;
  for (const auto& c : cases) {
    const std::optional<std::string> name = typed(c.name);
    if (!name) continue;
    std::string problem;
    const std::optional<std::string> bytes =
        name_in_code_page(*name, c.code_page, problem);
    ASSERT_TRUE(bytes) << c.code_page << ": " << problem;
    EXPECT_EQ(hex(*bytes), c.bytes) << c.code_page;
    ++converted;
  }
  EXPECT_GE(converted, 3);
}

TEST(CodePageTest, ACharacterTheCodePageLacksIsNamed) {
  const std::optional<std::string> name = typed(u8"Łukasz");
  if (!name) GTEST_SKIP() << "this machine's code page cannot hold the name";
  std::string problem;
  EXPECT_EQ(name_in_code_page(*name, 1252, problem), std::nullopt);
  EXPECT_NE(problem.find("(U+0141)"), std::string::npos) << problem;
  EXPECT_NE(problem.find("code page 1252"), std::string::npos) << problem;
  EXPECT_NE(problem.find("look-alike or '?'"), std::string::npos) << problem;
}

#ifndef _WIN32
TEST(CodePageTest, InvalidUtf8IsRefusedNamingTheByte) {
  for (const char* name : {"Jos\xE9", "\xC0\xAF", "\xED\xA0\x80", "ab\xF5"}) {
    std::string problem;
    EXPECT_EQ(name_in_code_page(name, 1252, problem), std::nullopt) << name;
    EXPECT_NE(problem.find("not valid UTF-8: byte 0x"), std::string::npos) << problem;
  }
  std::string problem;
  EXPECT_EQ(name_in_code_page("Jos\xE9", 65001, problem), std::nullopt);
}
#endif

TEST(CodePageTest, OnlySupportedCodePagesParse) {
  for (const char* text : {"874", "932", "936", "949", "950", "1250", "1258", "65001"}) {
    EXPECT_TRUE(parse_code_page(text)) << text;
  }
  for (const char* text :
       {"", "437", "1249", "1259", "65000", "01252x", "-1252", "999999"}) {
    EXPECT_EQ(parse_code_page(text), std::nullopt) << text;
  }
}

TEST(CodePageTest, NonAsciiUtf8IsNoticed) {
  EXPECT_TRUE(has_non_ascii_utf8("Jos\xC3\xA9"));
  EXPECT_FALSE(has_non_ascii_utf8("dev01"));
  EXPECT_FALSE(has_non_ascii_utf8("Jos\xE9"));  // already code page bytes
  EXPECT_FALSE(has_non_ascii_utf8(""));
}

}  // namespace
}  // namespace hwid
