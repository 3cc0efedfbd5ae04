#include "tools/code_page.h"

#include <cstdio>

#include "tools/machine_id_tool.h"

namespace hwid {

std::optional<unsigned> parse_code_page(std::string_view text) {
  const std::optional<unsigned> parsed = parse_decimal(text, 5);
  if (!parsed) return std::nullopt;
  const unsigned value = *parsed;
  const bool supported = value == 874 || value == 932 || value == 936 || value == 949 ||
                         value == 950 || (value >= 1250 && value <= 1258) ||
                         value == 65001;
  if (!supported) return std::nullopt;
  return value;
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

std::string describe_character(std::string_view utf8) {
  unsigned code_point = static_cast<unsigned char>(utf8[0]);
  if (utf8.size() > 1) {
    code_point &= 0xFFu >> (utf8.size() + 1);
    for (std::size_t k = 1; k < utf8.size(); ++k) {
      code_point = code_point << 6 | (static_cast<unsigned char>(utf8[k]) & 0x3F);
    }
  }
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", code_point);
  // Appended piece by piece: GCC 12 warns falsely on "'" + std::string.
  std::string description(1, '\'');
  description.append(utf8).append("' (").append(number).append(")");
  return description;
}

std::string unmappable_problem(std::string_view name_utf8,
                               std::string_view character_utf8, unsigned code_page) {
  return describe_character(character_utf8) + " in the name '" + std::string(name_utf8) +
         "' is not in code page " + std::to_string(code_page) +
         ": Windows would have substituted a look-alike or '?' for it, so the name's "
         "exact bytes are needed (give them without --code-page)";
}

}  // namespace hwid
