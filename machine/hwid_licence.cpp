// The C interface's licence checks: the arguments here, the rest in
// licence/. No exception leaves a call.
#include <cstring>
#include <string>
#include <string_view>

#include "identifier/machine_id.h"
#include "licence/clock.h"
#include "licence/licence_check.h"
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

// A text and its length; NULL with length 0 is the empty text.
bool valid_range(const char* text, std::size_t length) {
  return text != nullptr || length == 0;
}

std::string_view range(const char* text, std::size_t length) {
  return length == 0 ? std::string_view() : std::string_view(text, length);
}

// A NUL-terminated text that may be no longer than `longest`, read no
// further than its terminator or the byte after `longest`.
std::optional<std::string_view> bounded_text(const char* text, std::size_t longest) {
  if (text == nullptr) return std::nullopt;
  std::size_t length = 0;
  while (length <= longest && text[length] != '\0') ++length;
  if (length > longest) return std::nullopt;
  return std::string_view(text, length);
}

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

int holder_status(const Licence& licence, std::string_view identifier) {
  return static_cast<int>(check_licence_holder(licence, identifier, utc_today()));
}

}  // namespace
}  // namespace hwid

extern "C" {

int HWID_CALL hwid_check_licence(const char* licence, size_t licence_length,
                                 const char* public_key, size_t public_key_length) {
  using namespace hwid;
  return after_signature(
      licence, licence_length, public_key, public_key_length, [](const Licence& read) {
        QueriedProperties properties;
        if (const int status = read_machine_properties(properties)) {
          return status;
        }
        return holder_status(read, identifier_text(seed_digest(seed_value(properties))));
      });
}

int HWID_CALL hwid_check_licence_for(const char* licence, size_t licence_length,
                                     const char* public_key, size_t public_key_length,
                                     const char* identifier) {
  using namespace hwid;
  constexpr std::size_t kIdentifierLength = HWID_IDENTIFIER_SIZE - 1;
  const std::optional<std::string_view> given =
      bounded_text(identifier, kIdentifierLength);
  const std::optional<IdentifierDigest> digest =
      given ? parse_identifier(*given) : std::nullopt;
  if (!digest) return HWID_BAD_ARGUMENT;
  return after_signature(
      licence, licence_length, public_key, public_key_length,
      [&](const Licence& read) { return holder_status(read, identifier_text(*digest)); });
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
        if (found->size() >= size) return HWID_BAD_ARGUMENT;
        std::memcpy(value, found->data(), found->size());
        value[found->size()] = '\0';
        return HWID_OK;
      });
}

}  // extern "C"
