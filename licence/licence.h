// The licence text, format 1: UTF-8 lines "name: value", one or more
// "identifier" lines, an optional "expires" day, the vendor's own fields,
// and last "signature: BASE64" of an ECDSA P-256 signature over SHA-256 of
// the lines before it, each ending in LF. A copy saved with CR LF line ends
// and a byte-order mark reads the same, for those are removed first.
#ifndef HWID_LICENCE_LICENCE_H_
#define HWID_LICENCE_LICENCE_H_

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "licence/p256_der.h"

namespace hwid {

// Longer texts, counted without the byte-order mark and the CRs before
// LFs, are refused before anything else is read: a copy that Notepad saved
// with CR LF checks as the LF text it was issued as.
inline constexpr std::size_t kMaxLicenceSize = 64 * 1024;
// The most bytes a text can have and still be within kMaxLicenceSize once
// those are removed: a byte-order mark and a CR before every LF.
inline constexpr std::size_t kMaxLicenceFileSize = 3 + 2 * kMaxLicenceSize;

inline constexpr std::string_view kIdentifierField = "identifier";
inline constexpr std::string_view kExpiresField = "expires";
inline constexpr std::string_view kSignatureField = "signature";

// A day of the Gregorian calendar.
struct CalendarDay {
  int year;
  unsigned month;
  unsigned day;
  auto operator<=>(const CalendarDay&) const = default;
};

// YYYY-MM-DD, a real day from 0001-01-01 to 9999-12-31; nullopt otherwise.
std::optional<CalendarDay> parse_calendar_day(std::string_view text);
std::string calendar_day_text(const CalendarDay& day);

// Lower-case letters, digits and '-', at least one.
bool valid_field_name(std::string_view name);
// Valid UTF-8, at least one byte, with no control character (C0, DEL, C1).
bool valid_field_value(std::string_view value);
// 32 lower-case hex digits.
bool valid_licence_identifier(std::string_view text);

struct LicenceField {
  std::string name;
  std::string value;
};

struct Licence {
  // The bytes the signature covers: the lines before it, each ending in
  // LF, with the byte-order mark and the CR before each LF removed.
  std::string signed_text;
  std::vector<LicenceField> fields;  // those lines, in order
  std::optional<CalendarDay> expires;
  P256Signature signature;

  bool lists_identifier(std::string_view identifier) const;
  // The value of a field that is not an identifier; nullopt when absent.
  std::optional<std::string_view> field(std::string_view name) const;
};

// Why a text is not a licence, and where: `line` counts from 1; 0 when the
// fault is the whole text's (its size).
struct LicenceFault {
  std::size_t line;
  std::string reason;
};

std::variant<Licence, LicenceFault> read_licence(std::string_view text);

// The first line (counting from 1) that ends in a space or a tab before its
// line end, which an editor or a mail program may have added; nullopt when
// none does. Said beside a refusal, since such a line is no longer the one
// that was signed.
std::optional<std::size_t> line_ending_in_white_space(std::string_view text);

// Text in UTF-16, as PowerShell 5's '>' writes it: a UTF-16 byte-order mark,
// or a first character of one zero byte and one other.
bool is_utf16_text(std::string_view text);

// "name: value\n".
std::string licence_line(std::string_view name, std::string_view value);

}  // namespace hwid

#endif  // HWID_LICENCE_LICENCE_H_
