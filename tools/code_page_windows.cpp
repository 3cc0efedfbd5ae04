// Names in a Windows code page, with Windows' own conversions: the
// arguments arrive in this machine's ANSI code page, through UTF-16.
#include <windows.h>

#include <string>

#include "tools/code_page.h"

namespace hwid {
namespace {

// UTF-16 text in `code_page`; with `exact`, nullopt where Windows would
// substitute a character (a look-alike or the default character).
std::optional<std::string> from_utf16(std::wstring_view text, unsigned code_page,
                                      bool exact) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  // UTF-8 takes neither flag nor the default-character report.
  const bool utf8 = code_page == CP_UTF8;
  BOOL used_default = FALSE;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL* report = utf8 || !exact ? nullptr : &used_default;
  const int size = WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0,
                                       nullptr, report);
  if (size <= 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, flags, text.data(), length, bytes.data(), size, nullptr,
                      report);
  if (used_default) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> name_in_code_page(std::string_view name, unsigned code_page,
                                             std::string& problem, NameSource source) {
  const unsigned source_code_page = source == NameSource::kUtf8Text ? CP_UTF8 : CP_ACP;
  std::wstring wide;
  if (!name.empty()) {
    const int length = static_cast<int>(name.size());
    const int size = MultiByteToWideChar(source_code_page, MB_ERR_INVALID_CHARS,
                                         name.data(), length, nullptr, 0);
    if (size <= 0) {
      problem = "the name '" + std::string(name) + "' is not valid " +
                (source == NameSource::kUtf8Text
                     ? std::string("UTF-8")
                     : "text in this machine's code page " + std::to_string(GetACP()));
      return std::nullopt;
    }
    wide.resize(static_cast<std::size_t>(size));
    MultiByteToWideChar(source_code_page, MB_ERR_INVALID_CHARS, name.data(), length,
                        wide.data(), size);
  }
  if (!IsValidCodePage(code_page)) {
    problem =
        "code page " + std::to_string(code_page) + " is not installed on this Windows";
    return std::nullopt;
  }
  // One character (one or two UTF-16 units) at a time, so that the one the
  // code page lacks can be named.
  std::string bytes;
  for (std::size_t at = 0; at < wide.size();) {
    const bool pair = IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() &&
                      IS_LOW_SURROGATE(wide[at + 1]);
    const std::wstring_view character(wide.data() + at, pair ? 2 : 1);
    const std::optional<std::string> converted = from_utf16(character, code_page, true);
    if (!converted) {
      problem = unmappable_problem(from_utf16(wide, CP_UTF8, false).value_or(""),
                                   from_utf16(character, CP_UTF8, false).value_or("?"),
                                   code_page);
      return std::nullopt;
    }
    bytes += *converted;
    at += character.size();
  }
  return bytes;
}

}  // namespace hwid
