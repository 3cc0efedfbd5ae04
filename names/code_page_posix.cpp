// Names in a Windows code page, with glibc's iconv.
#include <iconv.h>

#include <map>
#include <mutex>
#include <string>

#include "names/code_page.h"

namespace hwid {
namespace {

// One converter per code page for the life of the program: an audit
// converts every name of a table, and opening iconv costs more than a name.
struct Converters {
  std::mutex mutex;
  std::map<unsigned, iconv_t> open;
  ~Converters() {
    for (const auto& [code_page, converter] : open) iconv_close(converter);
  }
};

iconv_t converter_to(unsigned code_page) {
  static Converters converters;
  const std::lock_guard<std::mutex> lock(converters.mutex);
  const auto found = converters.open.find(code_page);
  if (found != converters.open.end()) return found->second;
  const std::string target = "CP" + std::to_string(code_page);
  const iconv_t converter = iconv_open(target.c_str(), "UTF-8");
  if (converter != reinterpret_cast<iconv_t>(-1)) converters.open[code_page] = converter;
  return converter;
}

}  // namespace

bool code_page_available(unsigned code_page, std::string& problem) {
  if (converter_to(code_page) != reinterpret_cast<iconv_t>(-1)) return true;
  problem = "code page " + std::to_string(code_page) +
            " is not available from this system's iconv";
  return false;
}

// Every supported code page is stateless, so a converter is reused as it is.
std::optional<std::string> character_in_code_page(std::string_view utf8_character,
                                                  unsigned code_page) {
  const iconv_t converter = converter_to(code_page);
  std::string input(utf8_character);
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

}  // namespace hwid
