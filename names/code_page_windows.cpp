// Names in a Windows code page, with Windows' own conversions.
#include <windows.h>

#include <string>

#include "names/code_page.h"

namespace hwid {

bool code_page_available(unsigned code_page, std::string& problem) {
  if (IsValidCodePage(code_page)) return true;
  problem =
      "code page " + std::to_string(code_page) + " is not installed on this Windows";
  return false;
}

std::optional<std::string> character_in_code_page(std::string_view utf8_character,
                                                  unsigned code_page) {
  wchar_t wide[2];  // one character is one or two UTF-16 units
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8_character.data(),
                          static_cast<int>(utf8_character.size()), wide, 2);
  if (units <= 0) return std::nullopt;
  // No best fit: Windows would otherwise give a look-alike, silently.
  char bytes[8];
  BOOL used_default = FALSE;
  const int size = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, units,
                                       bytes, sizeof bytes, nullptr, &used_default);
  if (size <= 0 || used_default) return std::nullopt;
  return std::string(bytes, static_cast<std::size_t>(size));
}

}  // namespace hwid
