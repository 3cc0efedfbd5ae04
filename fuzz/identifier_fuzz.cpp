// parse_identifier and parse_serial on arbitrary text: what they accept
// prints back as what was given (case and prefixes aside).
#include <string>

#include "fuzz/fuzz_input.h"
#include "identifier/machine_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<hwid::IdentifierDigest> digest = hwid::parse_identifier(text);
  if (digest) {
    hwid::require(hwid::identifier_text(*digest) == hwid::hex_letters_lowered(text),
                  "an identifier prints back", text);
  }
  const std::optional<std::uint32_t> serial = hwid::parse_serial(text);
  if (serial) {
    hwid::require(hwid::parse_serial(hwid::vol_form(*serial)) == serial,
                  "a serial prints back as vol prints it", text);
  }
  return 0;
}
