// The C interface's conversions of what a program's user gives: a name to
// a code page's bytes and a serial's text to its number, by the code that
// machine-id uses. No exception leaves a call.
#include <cstring>
#include <string>

#include "identifier/machine_id.h"
#include "machine/c_arguments.h"
#include "machine/hwid.h"
#include "names/code_page.h"

namespace hwid {
namespace {

// Longer than any name Windows gives (256 characters), and short enough
// that converting it takes no time to speak of.
constexpr std::size_t kMaxNameLength = 64 * 1024;

// The longest serial text: "0x" and 8 digits.
constexpr std::size_t kMaxSerialLength = 10;

}  // namespace
}  // namespace hwid

extern "C" {

int HWID_CALL hwid_name_bytes(const char* name, size_t name_length, unsigned code_page,
                              char* bytes, size_t size, size_t* length) {
  using namespace hwid;
  if (!valid_range(name, name_length) || name_length > kMaxNameLength ||
      length == nullptr || (bytes == nullptr && size != 0) ||
      !is_supported_code_page(code_page)) {
    return HWID_BAD_ARGUMENT;
  }
  try {
    std::string problem;
    const std::optional<std::string> converted =
        name_in_code_page(range(name, name_length), code_page, problem);
    if (!converted) return HWID_NOT_IN_CODE_PAGE;
    if (converted->size() > size) return HWID_BAD_ARGUMENT;
    if (!converted->empty()) std::memcpy(bytes, converted->data(), converted->size());
    *length = converted->size();
    return HWID_OK;
  } catch (...) {
    return HWID_BAD_ARGUMENT;
  }
}

int HWID_CALL hwid_parse_serial(const char* text, uint32_t* volume_serial_number) {
  using namespace hwid;
  if (text == nullptr || volume_serial_number == nullptr) return HWID_BAD_ARGUMENT;
  // Read no further than the longest serial and its terminator.
  std::size_t length = 0;
  while (length <= kMaxSerialLength && text[length] != '\0') ++length;
  if (length > kMaxSerialLength) return HWID_BAD_ARGUMENT;
  const std::optional<std::uint32_t> serial =
      parse_serial(std::string_view(text, length));
  if (!serial) return HWID_BAD_ARGUMENT;
  *volume_serial_number = *serial;
  return HWID_OK;
}

}  // extern "C"
