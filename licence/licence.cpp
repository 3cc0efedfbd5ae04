#include "licence/licence.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "licence/base64.h"

namespace hwid {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSeparator = ": ";

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The number of a run of decimal digits.
int decimal(std::string_view digits) {
  int value = 0;
  for (const char ch : digits) value = value * 10 + (ch - '0');
  return value;
}

unsigned days_in_month(int year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The length of the UTF-8 sequence at the start of `text` when it is a
// valid one for a character that is not a control character; 0 otherwise.
std::size_t printable_utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  std::size_t length;
  char32_t code;
  char32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool c1_control = code >= 0x80 && code <= 0x9F;
  if (code < least || code > 0x10FFFF || surrogate || c1_control) return 0;
  return length;
}

// The signature's value as r and s, or why it is not one.
std::optional<P256Signature> read_signature(std::string_view value, std::string& reason) {
  std::uint8_t der[kMaxSignatureDerSize];
  const std::optional<std::size_t> length = base64_decode(value, der);
  if (!length) {
    reason =
        "the signature is not base64 of at most " + std::to_string(sizeof der) + " bytes";
    return std::nullopt;
  }
  std::optional<P256Signature> signature =
      parse_ecdsa_signature_der(std::span(der, *length));
  if (!signature) reason = "the signature is not a DER-encoded ECDSA P-256 signature";
  return signature;
}

// Reads one line "name: value" into a field; the reason when it is not one
// or its value is not valid for its name.
std::optional<LicenceField> read_field(std::string_view line, std::string& reason) {
  const std::size_t colon = line.find(kSeparator);
  if (colon == std::string_view::npos || !valid_field_name(line.substr(0, colon))) {
    reason = "expected 'name: value', the name of lower-case letters, digits and '-'";
    return std::nullopt;
  }
  LicenceField field{std::string(line.substr(0, colon)),
                     std::string(line.substr(colon + kSeparator.size()))};
  if (field.name == kIdentifierField) {
    if (!valid_licence_identifier(field.value)) {
      reason = "an identifier is 32 lower-case hex digits";
      return std::nullopt;
    }
  } else if (field.name == kExpiresField) {
    if (!parse_calendar_day(field.value)) {
      reason = "expires must be a day as YYYY-MM-DD";
      return std::nullopt;
    }
  } else if (field.name != kSignatureField && !valid_field_value(field.value)) {
    reason = "the value of '" + field.name +
             "' must be UTF-8 text of at least one character, with no control characters";
    return std::nullopt;
  }
  return field;
}

}  // namespace

std::optional<CalendarDay> parse_calendar_day(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!is_digit(text[i])) return std::nullopt;
  }
  const CalendarDay day{decimal(text.substr(0, 4)),
                        static_cast<unsigned>(decimal(text.substr(5, 2))),
                        static_cast<unsigned>(decimal(text.substr(8, 2)))};
  if (day.year < 1 || day.month < 1 || day.month > 12 || day.day < 1 ||
      day.day > days_in_month(day.year, day.month)) {
    return std::nullopt;
  }
  return day;
}

std::string calendar_day_text(const CalendarDay& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", day.year, day.month, day.day);
  return text;
}

bool valid_field_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char ch) {
    return (ch >= 'a' && ch <= 'z') || is_digit(ch) || ch == '-';
  });
}

bool valid_field_value(std::string_view value) {
  if (value.empty()) return false;
  while (!value.empty()) {
    const std::size_t length = printable_utf8_length(value);
    if (length == 0) return false;
    value.remove_prefix(length);
  }
  return true;
}

bool valid_licence_identifier(std::string_view text) {
  return text.size() == 32 && std::ranges::all_of(text, [](char ch) {
           return is_digit(ch) || (ch >= 'a' && ch <= 'f');
         });
}

bool Licence::lists_identifier(std::string_view identifier) const {
  return std::ranges::any_of(fields, [&](const LicenceField& field) {
    return field.name == kIdentifierField && field.value == identifier;
  });
}

std::optional<std::string_view> Licence::field(std::string_view name) const {
  for (const LicenceField& field : fields) {
    if (field.name == name && name != kIdentifierField) return field.value;
  }
  return std::nullopt;
}

std::variant<Licence, LicenceFault> read_licence(std::string_view text) {
  // Made only when a text is too long: every check reads a licence.
  const auto too_long = [] {
    return LicenceFault{0, "longer than " + std::to_string(kMaxLicenceSize) +
                               " bytes (without CRs and a byte-order mark)"};
  };
  if (text.size() > kMaxLicenceFileSize) return too_long();
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::size_t removed_crs = 0;
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string_view::npos; ++at)
    ++removed_crs;
  if (text.size() - removed_crs > kMaxLicenceSize) return too_long();
  Licence licence;
  std::set<std::string_view> names;  // of the fields read, for repeats
  std::size_t line_number = 0;
  bool signed_ = false;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (signed_) {
      if (!line.empty())
        return LicenceFault{line_number, "text after the signature line"};
      continue;
    }
    std::string reason;
    std::optional<LicenceField> field = read_field(line, reason);
    if (!field) return LicenceFault{line_number, reason};
    if (field->name == kSignatureField) {
      std::optional<P256Signature> signature = read_signature(field->value, reason);
      if (!signature) return LicenceFault{line_number, reason};
      if (std::ranges::none_of(licence.fields, [](const LicenceField& listed) {
            return listed.name == kIdentifierField;
          })) {
        return LicenceFault{line_number, "no identifier line before the signature"};
      }
      licence.signature = *signature;
      signed_ = true;
      continue;
    }
    if (end == std::string_view::npos) {
      return LicenceFault{line_number + 1, "no signature line"};
    }
    // The names are views of `text`, which outlives `names`.
    if (field->name != kIdentifierField &&
        !names.insert(line.substr(0, field->name.size())).second) {
      return LicenceFault{line_number, "'" + field->name + "' is given twice"};
    }
    if (field->name == kExpiresField) licence.expires = parse_calendar_day(field->value);
    licence.signed_text += licence_line(field->name, field->value);
    licence.fields.push_back(std::move(*field));
  }
  if (!signed_) return LicenceFault{line_number + 1, "no signature line"};
  return licence;
}

std::optional<std::size_t> line_ending_in_white_space(std::string_view text) {
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.ends_with(' ') || line.ends_with('\t')) return line_number;
  }
  return std::nullopt;
}

bool is_utf16_text(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  // Without the mark, an ASCII character is a zero byte beside its own.
  return text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
}

std::string licence_line(std::string_view name, std::string_view value) {
  std::string line(name);
  line += kSeparator;
  line += value;
  line += '\n';
  return line;
}

}  // namespace hwid
