// Names into a code page from arbitrary bytes: bytes, or a problem said in
// a sentence. And bytes that a code page decodes convert back to themselves
// (for the double-byte code pages, to bytes that decode alike: they map some
// characters from more than one pair of bytes; for 1258, whose combining
// marks decode composed with the letter before them, to bytes of the code
// page). iconv decodes 1255's
// and 1258's letter-and-mark pairs as one composed character, which those
// code pages lack as one byte (Windows gives '?' for it): such text is
// refused, naming the character. The first byte picks the code page;
// decoding is iconv's, on this side only.
#include <iconv.h>

#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "names/code_page.h"

namespace {

// The bytes of `code_page` as UTF-8, or nullopt where they are not text in it.
std::optional<std::string> decoded(const std::string& bytes, unsigned code_page) {
  const std::string source = "CP" + std::to_string(code_page);
  const iconv_t converter = iconv_open("UTF-8", source.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input = bytes;
  std::string output(bytes.size() * 4 + 4, '\0');
  char* in = input.data();
  std::size_t in_left = input.size();
  char* out = output.data();
  std::size_t out_left = output.size();
  const bool ok =
      iconv(converter, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) &&
      iconv(converter, nullptr, nullptr, &out, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!ok) return std::nullopt;
  output.resize(output.size() - out_left);
  return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned code_page =
      hwid::kSupportedCodePages[data[0] % std::size(hwid::kSupportedCodePages)];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string problem;
  const std::optional<std::string> converted =
      hwid::name_in_code_page(bytes, code_page, problem);
  hwid::require(converted.has_value() != !problem.empty(),
                "bytes, or a problem, and not both", problem);
  if (!converted) {
    hwid::require(problem.rfind("the name '", 0) == 0 || problem.rfind("'", 0) == 0,
                  "a problem is a sentence about the name", problem);
  }

  // Code page bytes back from their text.
  const std::optional<std::string> text = decoded(bytes, code_page);
  if (!text) return 0;
  const std::optional<std::string> back =
      hwid::name_in_code_page(*text, code_page, problem);
  const bool composes = code_page == 1255 || code_page == 1258;
  if (!back && composes) {
    hwid::require(problem.find("is not in code page") != std::string::npos,
                  "a composed character is refused as not in the code page", problem);
    return 0;
  }
  hwid::require(back.has_value(), "what a code page decodes converts back", problem);
  if (code_page == 1258) {
    // iconv composes a letter with the marks after it in an order of its
    // own (o, acute, tilde decode as ó and a tilde; ó, tilde as one
    // letter), so the bytes back may decode to another composition of the
    // same text: they are 1258 text, though.
    hwid::require(decoded(*back, code_page).has_value(),
                  "back to bytes of the code page");
  } else if (code_page >= 932 && code_page <= 950) {
    hwid::require(decoded(*back, code_page) == text, "back to bytes that decode alike");
  } else {
    hwid::require(*back == bytes, "back to the same bytes");
  }
  return 0;
}
