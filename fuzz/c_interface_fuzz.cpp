// hwid_derive_identifier on arbitrary bytes: the C interface gives what
// the C++ derivation gives for the same names and serial, for names of any
// bytes and length, NULs among them.
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "identifier/machine_id.h"
#include "machine/hwid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first 4 bytes are the serial, the next the user name's length; the
  // rest is the user name, then the computer name.
  if (size < 5) return 0;
  std::uint32_t serial;
  std::memcpy(&serial, data, sizeof serial);
  const std::size_t rest = size - 5;
  const std::size_t user_length = data[4] < rest ? data[4] : rest;
  const char* names = reinterpret_cast<const char*>(data + 5);
  const hwid::MachineProperties properties{std::string(names, user_length), serial,
                                           std::string(names + user_length, rest - user_length)};

  char identifier[HWID_IDENTIFIER_SIZE + 1];
  std::memset(identifier, '#', sizeof identifier);
  const int status =
      hwid_derive_identifier(user_length ? names : nullptr, user_length, serial,
                             names + user_length, rest - user_length, identifier,
                             HWID_IDENTIFIER_SIZE);
  hwid::require(status == HWID_OK, "the derivation succeeds");
  hwid::require(identifier[HWID_IDENTIFIER_SIZE] == '#', "nothing is written past the buffer");
  hwid::require(identifier == hwid::derive_machine_id(properties),
                "the C interface gives the C++ derivation's identifier", identifier);
  return 0;
}
