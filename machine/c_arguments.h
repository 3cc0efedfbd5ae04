// The C interface's text arguments, as every call reads them: a text and
// its length, or a NUL-terminated text read no further than it may run.
#ifndef HWID_MACHINE_C_ARGUMENTS_H_
#define HWID_MACHINE_C_ARGUMENTS_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace hwid {

// A text and its length; NULL with length 0 is the empty text.
inline bool valid_range(const char* text, std::size_t length) {
  return text != nullptr || length == 0;
}

inline std::string_view range(const char* text, std::size_t length) {
  return length == 0 ? std::string_view() : std::string_view(text, length);
}

// A NUL-terminated text that may be no longer than `longest`, read no
// further than its terminator or the byte after `longest`.
inline std::optional<std::string_view> bounded_text(const char* text,
                                                    std::size_t longest) {
  if (text == nullptr) return std::nullopt;
  std::size_t length = 0;
  while (length <= longest && text[length] != '\0') ++length;
  if (length > longest) return std::nullopt;
  return std::string_view(text, length);
}

}  // namespace hwid

#endif  // HWID_MACHINE_C_ARGUMENTS_H_
