// Names in a Windows code page, with glibc's iconv: the arguments are UTF-8.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tools/code_page.h"

namespace hwid {
namespace {

// One character's UTF-8 bytes in the code page, or nullopt when the code
// page lacks it. Characters are converted one at a time so that the one it
// lacks can be named; every supported code page is stateless.
std::optional<std::string> convert_character(iconv_t converter, std::string_view utf8) {
  std::string input(utf8);
  char output[16];
  char* in = input.data();
  std::size_t in_left = input.size();
  char* out = output;
  std::size_t out_left = sizeof output;
  if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  return std::string(output, sizeof output - out_left);
}

}  // namespace

// Arguments are UTF-8 here too, so both sources are read alike.
std::optional<std::string> name_in_code_page(std::string_view name, unsigned code_page,
                                             std::string& problem,
                                             NameSource /*source*/) {
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = utf8_sequence_length(name.substr(at));
    if (length == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(name[at]));
      problem = "the name '" + std::string(name.substr(0, at)) +
                "...' is not valid UTF-8: byte " + byte + " at position " +
                std::to_string(at + 1) +
                " (with --code-page, names are taken as UTF-8 text)";
      return std::nullopt;
    }
    at += length;
  }
  if (code_page == 65001) return std::string(name);

  const std::string target = "CP" + std::to_string(code_page);
  iconv_t converter = iconv_open(target.c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    problem = "code page " + std::to_string(code_page) +
              " is not available from this system's iconv";
    return std::nullopt;
  }
  std::string bytes;
  std::optional<std::string> result;
  for (std::size_t at = 0;;) {
    if (at == name.size()) {
      result = bytes;
      break;
    }
    const std::string_view character =
        name.substr(at, utf8_sequence_length(name.substr(at)));
    const std::optional<std::string> converted = convert_character(converter, character);
    if (!converted) {
      problem = unmappable_problem(name, character, code_page);
      break;
    }
    bytes += *converted;
    at += character.size();
  }
  iconv_close(converter);
  return result;
}

}  // namespace hwid
