// The C interface's licence checks: the arguments here, the rest in
// licence/. No exception leaves a call.
#include <cstring>
#include <string>
#include <string_view>

#include "identifier/machine_id.h"
#include "licence/clock.h"
#include "licence/licence_check.h"
#include "machine/c_arguments.h"
#include "machine/hwid.h"
#include "machine/machine_query.h"

namespace hwid {
namespace {

static_assert(static_cast<int>(LicenceStatus::kMalformed) == HWID_LICENCE_MALFORMED);
static_assert(static_cast<int>(LicenceStatus::kKeyNotP256) == HWID_KEY_NOT_P256);
static_assert(static_cast<int>(LicenceStatus::kSignatureMismatch) ==
              HWID_SIGNATURE_MISMATCH);
static_assert(static_cast<int>(LicenceStatus::kOtherIdentifiers) ==
              HWID_OTHER_IDENTIFIERS);
static_assert(static_cast<int>(LicenceStatus::kExpired) == HWID_LICENCE_EXPIRED);
static_assert(static_cast<int>(LicenceStatus::kNoSuchField) == HWID_NO_SUCH_FIELD);

// The key, the form and the signature of the arguments' licence, in that
// order, then `then` with the licence read; the first failure's status
// otherwise. Reading may allocate: no exception leaves it.
template <typename Then>
int after_signature(const char* licence, std::size_t licence_length,
                    const char* public_key, std::size_t public_key_length, Then then) {
  if (!valid_range(licence, licence_length) ||
      !valid_range(public_key, public_key_length)) {
    return HWID_BAD_ARGUMENT;
  }
  try {
    Licence read;
    LicenceFault fault;
    const LicenceStatus status =
        check_licence_signature(range(licence, licence_length),
                                range(public_key, public_key_length), read, fault);
    if (status != LicenceStatus::kValid) return static_cast<int>(status);
    return then(read);
  } catch (...) {
    return HWID_BAD_ARGUMENT;
  }
}

// The identifier a licence must name: the given one, or this machine's.
int identifier_to_check(const std::optional<IdentifierDigest>& given,
                        std::string& identifier) {
  if (given) {
    identifier = identifier_text(*given);
    return HWID_OK;
  }
  QueriedProperties properties;
  if (const int status = read_machine_properties(properties)) return status;
  identifier = identifier_text(seed_digest(seed_value(properties)));
  return HWID_OK;
}

// `text` when it fits `size` with its terminator; false, writing nothing,
// when it does not.
bool copy_text(std::string_view text, char* out, std::size_t size) {
  if (out == nullptr || text.size() >= size) return false;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return true;
}

}  // namespace
}  // namespace hwid

extern "C" {

int HWID_CALL hwid_check_licence_given(const char* licence, size_t licence_length,
                                       const char* public_keys, size_t public_keys_length,
                                       const char* identifier, const char* day) {
  using namespace hwid;
  constexpr std::size_t kIdentifierLength = HWID_IDENTIFIER_SIZE - 1;
  constexpr std::size_t kDayLength = 10;  // YYYY-MM-DD
  std::optional<IdentifierDigest> given_identifier;
  if (identifier != nullptr) {
    const std::optional<std::string_view> text =
        bounded_text(identifier, kIdentifierLength);
    given_identifier = text ? parse_identifier(*text) : std::nullopt;
    if (!given_identifier) return HWID_BAD_ARGUMENT;
  }
  std::optional<CalendarDay> given_day;
  if (day != nullptr) {
    const std::optional<std::string_view> text = bounded_text(day, kDayLength);
    given_day = text ? parse_calendar_day(*text) : std::nullopt;
    if (!given_day) return HWID_BAD_ARGUMENT;
  }
  return after_signature(
      licence, licence_length, public_keys, public_keys_length, [&](const Licence& read) {
        std::string checked_identifier;
        if (const int status =
                identifier_to_check(given_identifier, checked_identifier)) {
          return status;
        }
        return static_cast<int>(check_licence_holder(
            read, checked_identifier, given_day ? *given_day : utc_today()));
      });
}

int HWID_CALL hwid_check_licence(const char* licence, size_t licence_length,
                                 const char* public_key, size_t public_key_length) {
  return hwid_check_licence_given(licence, licence_length, public_key, public_key_length,
                                  nullptr, nullptr);
}

int HWID_CALL hwid_check_licence_for(const char* licence, size_t licence_length,
                                     const char* public_key, size_t public_key_length,
                                     const char* identifier) {
  // NULL is this machine's identifier to the call that takes everything.
  if (identifier == nullptr) return HWID_BAD_ARGUMENT;
  return hwid_check_licence_given(licence, licence_length, public_key, public_key_length,
                                  identifier, nullptr);
}

int HWID_CALL hwid_licence_field(const char* licence, size_t licence_length,
                                 const char* public_key, size_t public_key_length,
                                 const char* name, char* value, size_t size) {
  using namespace hwid;
  const std::optional<std::string_view> field_name = bounded_text(name, kMaxLicenceSize);
  if (!field_name || !valid_field_name(*field_name) || *field_name == kIdentifierField ||
      *field_name == kSignatureField || value == nullptr || size == 0) {
    return HWID_BAD_ARGUMENT;
  }
  return after_signature(
      licence, licence_length, public_key, public_key_length, [&](const Licence& read) {
        const std::optional<std::string_view> found = read.field(*field_name);
        if (!found) return HWID_NO_SUCH_FIELD;
        return copy_text(*found, value, size) ? HWID_OK : HWID_BAD_ARGUMENT;
      });
}

int HWID_CALL hwid_licence_line(const char* licence, size_t licence_length,
                                const char* public_keys, size_t public_keys_length,
                                size_t index, char* name, size_t name_size, char* value,
                                size_t value_size) {
  using namespace hwid;
  if (name == nullptr || value == nullptr) return HWID_BAD_ARGUMENT;
  return after_signature(
      licence, licence_length, public_keys, public_keys_length, [&](const Licence& read) {
        if (index >= read.fields.size()) return HWID_NO_SUCH_FIELD;
        const LicenceField& line = read.fields[index];
        if (line.name.size() >= name_size || line.value.size() >= value_size) {
          return HWID_BAD_ARGUMENT;
        }
        copy_text(line.name, name, name_size);
        copy_text(line.value, value, value_size);
        return HWID_OK;
      });
}

}  // extern "C"
