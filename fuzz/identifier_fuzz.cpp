// parse_identifier and parse_serial on arbitrary text: what they accept
// prints back as what was given (case and prefixes aside).
#include <string>

#include "fuzz/fuzz_input.h"
#include "identifier/machine_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<hwid::IdentifierDigest> digest = hwid::parse_identifier(text);
  if (digest) {
    std::string lower = text;
    for (char& ch : lower) {
      if (ch >= 'A' && ch <= 'F') ch = static_cast<char>(ch - 'A' + 'a');
    }
    hwid::require(hwid::identifier_text(*digest) == lower, "an identifier prints back",
                  text);
  }
  const std::optional<std::uint32_t> serial = hwid::parse_serial(text);
  if (serial) {
    hwid::require(hwid::parse_serial(hwid::vol_form(*serial)) == serial,
                  "a serial prints back as vol prints it", text);
  }
  return 0;
}
