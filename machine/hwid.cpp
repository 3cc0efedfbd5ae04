// The C interface: checks its arguments, then hands over to the C++ queries
// and derivation. Nothing here allocates, throws or keeps state.
#include "machine/hwid.h"

#include <cstring>
#include <string_view>

#include "identifier/machine_id.h"
#include "identifier/md5.h"
#include "machine/c_arguments.h"
#include "machine/machine_query.h"
#include "machine/query_platform.h"

namespace hwid {
namespace {

static_assert(static_cast<int>(QueryStatus::kUserNameFailed) == HWID_USER_NAME_FAILED);
static_assert(static_cast<int>(QueryStatus::kVolumeSerialNumberFailed) ==
              HWID_VOLUME_FAILED);
static_assert(static_cast<int>(QueryStatus::kComputerNameFailed) ==
              HWID_COMPUTER_NAME_FAILED);
static_assert(static_cast<int>(QueryStatus::kNotAvailable) == HWID_NOT_AVAILABLE);
static_assert(kNameBufferSize == HWID_NAME_SIZE);

constexpr std::size_t kIdentifierLength = HWID_IDENTIFIER_SIZE - 1;

// The identifier of a seed into `identifier`, which has room for it and its
// terminator.
void write_identifier(std::uint32_t seed, char* identifier) {
  write_lower_hex(seed_digest(seed), identifier);
  identifier[kIdentifierLength] = '\0';
}

// The failed query's status, with its error left for GetLastError.
int query_failed(const QueryFailure& failure) {
  platform::set_last_error(failure.error_code);
  return static_cast<int>(failure.status);
}

bool has_non_ascii(const char* name, std::size_t length) {
  for (std::size_t k = 0; k < length; ++k) {
    if (static_cast<unsigned char>(name[k]) >= 0x80) return true;
  }
  return false;
}

}  // namespace

int read_machine_properties(QueriedProperties& properties) {
  if (const auto failure = query_machine_properties(properties))
    return query_failed(*failure);
  // Only names outside ASCII differ between code pages.
  if ((has_non_ascii(properties.user_name, properties.user_name_length) ||
       has_non_ascii(properties.computer_name, properties.computer_name_length)) &&
      platform::process_ansi_code_page() != platform::system_ansi_code_page()) {
    return HWID_PROCESS_CODE_PAGE;
  }
  return HWID_OK;
}

namespace {

// Every status: its constant's name in hwid.h and its sentence.
struct StatusEntry {
  int status;
  const char* name;
  const char* text;
};

#define HWID_STATUS(constant, text) \
  { constant, #constant, text }
constexpr StatusEntry kStatuses[] = {
    HWID_STATUS(HWID_OK, "The call succeeded."),
    HWID_STATUS(HWID_USER_NAME_FAILED,
                "Windows did not give the name of the user this program runs as "
                "(GetUserNameA failed; GetLastError tells why)."),
    HWID_STATUS(HWID_VOLUME_FAILED,
                "Windows did not give the volume serial number of C:\\ "
                "(GetVolumeInformationA failed; GetLastError tells why)."),
    HWID_STATUS(HWID_COMPUTER_NAME_FAILED,
                "Windows did not give the computer's name "
                "(GetComputerNameA failed; GetLastError tells why)."),
    HWID_STATUS(HWID_NOT_AVAILABLE,
                "This machine's properties can be read only on Windows."),
    HWID_STATUS(HWID_BAD_ARGUMENT,
                "An argument was NULL or not valid, or a buffer was shorter than it must "
                "be."),
    HWID_STATUS(HWID_LICENCE_MALFORMED,
                "The licence is not a licence of format 1 (or is longer than 64 KiB)."),
    HWID_STATUS(HWID_KEY_NOT_P256,
                "The public key text is not the PEM text of P-256 public keys (a length "
                "that counts a string's terminating NUL is one byte too long)."),
    HWID_STATUS(HWID_SIGNATURE_MISMATCH,
                "The licence was not signed by this key, or was changed after signing."),
    HWID_STATUS(HWID_OTHER_IDENTIFIERS,
                "The licence is for other identifiers than this one."),
    HWID_STATUS(HWID_LICENCE_EXPIRED, "The licence has expired."),
    HWID_STATUS(HWID_NO_SUCH_FIELD,
                "The licence has no such field, or no line of that number."),
    HWID_STATUS(
        HWID_PROCESS_CODE_PAGE,
        "A name has non-ASCII characters, and this program reads names in another "
        "code page than the system's (its manifest's activeCodePage): its "
        "identifier would not be hwid.exe's."),
    HWID_STATUS(HWID_NOT_IN_CODE_PAGE,
                "A name is not UTF-8 text, or has a character that the code page lacks "
                "(never replaced by a look-alike): only the exact bytes will do."),
};
#undef HWID_STATUS

const StatusEntry* status_entry(int status) {
  for (const StatusEntry& entry : kStatuses) {
    if (entry.status == status) return &entry;
  }
  return nullptr;
}

}  // namespace
}  // namespace hwid

extern "C" {

int HWID_CALL hwid_machine_identifier(char* identifier, size_t size) {
  using namespace hwid;
  if (identifier == nullptr || size < HWID_IDENTIFIER_SIZE) return HWID_BAD_ARGUMENT;
  QueriedProperties properties;
  if (const int status = read_machine_properties(properties)) return status;
  write_identifier(seed_value(properties), identifier);
  return HWID_OK;
}

int HWID_CALL hwid_machine_properties(char* user_name, size_t user_size,
                                      char* computer_name, size_t computer_size,
                                      uint32_t* volume_serial_number) {
  using namespace hwid;
  if (user_name == nullptr || user_size < HWID_NAME_SIZE || computer_name == nullptr ||
      computer_size < HWID_NAME_SIZE || volume_serial_number == nullptr) {
    return HWID_BAD_ARGUMENT;
  }
  QueriedProperties properties;
  if (const int status = read_machine_properties(properties)) return status;
  std::memcpy(user_name, properties.user_name, properties.user_name_length + 1);
  std::memcpy(computer_name, properties.computer_name,
              properties.computer_name_length + 1);
  *volume_serial_number = properties.volume_serial_number;
  return HWID_OK;
}

int HWID_CALL hwid_derive_identifier(const char* user_name, size_t user_length,
                                     uint32_t volume_serial_number,
                                     const char* computer_name, size_t computer_length,
                                     char* identifier, size_t size) {
  using namespace hwid;
  if (!valid_range(user_name, user_length) ||
      !valid_range(computer_name, computer_length) || identifier == nullptr ||
      size < HWID_IDENTIFIER_SIZE) {
    return HWID_BAD_ARGUMENT;
  }
  write_identifier(seed_value(range(user_name, user_length), volume_serial_number,
                              range(computer_name, computer_length)),
                   identifier);
  return HWID_OK;
}

const char* HWID_CALL hwid_status_text(int status) {
  const hwid::StatusEntry* entry = hwid::status_entry(status);
  return entry ? entry->text : "This number is not a status of the HWID library.";
}

const char* HWID_CALL hwid_status_name(int status) {
  const hwid::StatusEntry* entry = hwid::status_entry(status);
  return entry ? entry->name : "";
}

const char* HWID_CALL hwid_version(void) { return HWID_VERSION_TEXT; }

}  // extern "C"
