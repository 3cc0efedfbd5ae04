// What the fuzz targets share: bytes as a file to read, and a check that
// stops the run (libFuzzer keeps the input) when a property fails.
#ifndef HWID_FUZZ_FUZZ_INPUT_H_
#define HWID_FUZZ_FUZZ_INPUT_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace hwid {

// The bytes as a file open for reading (a temporary one: the tool reads
// FILE streams, and this runs on any platform).
inline std::FILE* file_of(std::string_view bytes) {
  std::FILE* file = std::tmpfile();
  if (!file) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

// `text` with the hex letters A to F in lower case, as identifiers print.
inline std::string hex_letters_lowered(std::string text) {
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'F') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return text;
}

// A property of the target: when it fails, says which and aborts.
inline void require(bool holds, const char* property, std::string_view detail = {}) {
  if (holds) return;
  const std::string shown(detail);
  std::fprintf(stderr, "property failed: %s\n%s\n", property, shown.c_str());
  std::abort();
}

}  // namespace hwid

#endif  // HWID_FUZZ_FUZZ_INPUT_H_
