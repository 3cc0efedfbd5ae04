#include "names/code_page.h"

#include <cstdio>
#include <span>

namespace hwid {
namespace {

std::string unmappable_problem(std::string_view name, std::string_view character,
                               unsigned code_page, CodePageOrigin origin) {
  const std::string described =
      describe_character(character) + " in the name '" + start_for_message(name) + "'";
  if (origin == CodePageOrigin::kThisMachine) {
    return described + " is not in this machine's ANSI code page " +
           std::to_string(code_page) +
           ": give --code-page CP, the ANSI code page of the Windows machine the "
           "name comes from (1250 Central Europe, 1251 Cyrillic, 932 Japanese...)";
  }
  const std::string lacking =
      described + " is not in code page " + std::to_string(code_page);
  if (origin == CodePageOrigin::kRow) {
    return lacking +
           ", the row's code_page: Windows would have substituted a look-alike or "
           "'?' for it, so the name's exact bytes are needed";
  }
  return lacking +
         ": Windows would have substituted a look-alike or '?' for it, so the name's "
         "exact bytes are needed (give them without --code-page)";
}

}  // namespace

bool is_supported_code_page(unsigned code_page) {
  for (const unsigned supported : kSupportedCodePages) {
    if (code_page == supported) return true;
  }
  return false;
}

bool is_single_byte_code_page(unsigned code_page) {
  return code_page == 874 || (code_page >= 1250 && code_page <= 1258);
}

std::string supported_code_pages_text() {
  std::string text;
  const std::span<const unsigned> pages(kSupportedCodePages);
  for (std::size_t k = 0; k < pages.size();) {
    // A run of three or more consecutive pages is written as its ends.
    std::size_t end = k + 1;
    while (end < pages.size() && pages[end] == pages[end - 1] + 1) ++end;
    if (!text.empty()) text += ", ";
    text += std::to_string(pages[k]);
    if (end - k >= 3) {
      text += " to " + std::to_string(pages[end - 1]);
      k = end;
    } else {
      ++k;
    }
  }
  return text;
}

std::optional<unsigned> parse_code_page(std::string_view text) {
  constexpr std::size_t kMostDigits = 5;
  if (text.empty() || text.size() > kMostDigits) return std::nullopt;
  unsigned value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(ch - '0');
  }
  if (!is_supported_code_page(value)) return std::nullopt;
  return value;
}

std::optional<std::string> folding_bytes(std::string_view name,
                                         std::optional<unsigned> code_page,
                                         CodePageOrigin origin, bool& taken_as_utf8,
                                         std::string& problem) {
  taken_as_utf8 = false;
  if (code_page) return name_in_code_page(name, *code_page, problem, origin);
  taken_as_utf8 = has_non_ascii_utf8(name);
  return std::string(name);
}

std::size_t utf8_sequence_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(0);
  std::size_t length;
  unsigned code_point;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    code_point = code_point << 6 | (byte(k) & 0x3F);
  }
  const bool overlong =
      (length == 3 && code_point < 0x800) || (length == 4 && code_point < 0x10000);
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (overlong || surrogate || code_point > 0x10FFFF) return 0;
  return length;
}

bool has_non_ascii_utf8(std::string_view name) {
  while (!name.empty()) {
    const std::size_t length = utf8_sequence_length(name);
    if (length > 1) return true;
    name.remove_prefix(length == 0 ? 1 : length);
  }
  return false;
}

std::uint32_t utf8_code_point(std::string_view utf8) {
  std::uint32_t code_point = static_cast<unsigned char>(utf8[0]);
  if (utf8.size() > 1) {
    code_point &= 0xFFu >> (utf8.size() + 1);
    for (std::size_t k = 1; k < utf8.size(); ++k) {
      code_point = code_point << 6 | (static_cast<unsigned char>(utf8[k]) & 0x3F);
    }
  }
  return code_point;
}

std::string start_for_message(std::string_view text) {
  constexpr std::size_t kShown = 64;
  if (text.size() <= kShown) return std::string(text);
  std::size_t end = kShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

std::string describe_character(std::string_view utf8) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X",
                static_cast<unsigned>(utf8_code_point(utf8)));
  // Appended piece by piece: GCC 12 warns falsely on "'" + std::string.
  std::string description(1, '\'');
  description.append(utf8).append("' (").append(number).append(")");
  return description;
}

std::optional<std::string> name_in_code_page(std::string_view name, unsigned code_page,
                                             std::string& problem,
                                             CodePageOrigin origin) {
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = utf8_sequence_length(name.substr(at));
    if (length == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(name[at]));
      // The valid start, and "..." for the rest, once.
      std::string shown = start_for_message(name.substr(0, at));
      if (shown == name.substr(0, at)) shown += "...";
      problem = "the name '" + shown + "' is not valid UTF-8: byte " + byte +
                " at position " + std::to_string(at + 1) +
                " (names are taken as UTF-8 text)";
      return std::nullopt;
    }
    at += length;
  }
  if (code_page == 65001) return std::string(name);
  if (!code_page_available(code_page, problem)) return std::nullopt;
  // One character at a time, so that the one the code page lacks is named.
  std::string bytes;
  for (std::size_t at = 0; at < name.size();) {
    const std::string_view character =
        name.substr(at, utf8_sequence_length(name.substr(at)));
    const std::optional<std::string> converted =
        character_in_code_page(character, code_page);
    // glibc's iconv writes a letter that 1258 or 1255 lacks as the letter
    // and a combining mark (Ạ as 41 F2), but Windows' GetUserNameA gives
    // '?' for it: one character is one byte in these pages, or missing.
    if (!converted || (is_single_byte_code_page(code_page) && converted->size() != 1)) {
      problem = unmappable_problem(name, character, code_page, origin);
      return std::nullopt;
    }
    bytes += *converted;
    at += character.size();
  }
  return bytes;
}

}  // namespace hwid
