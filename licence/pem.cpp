#include "licence/pem.h"

#include "licence/base64.h"

namespace hwid {
namespace {

constexpr std::size_t kLineLength = 64;

// The next line of `text` without its LF or CR LF, moving past it; nullopt
// at a line with no line end, or with a CR anywhere else.
std::optional<std::string_view> take_line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find('\r') != std::string_view::npos) return std::nullopt;
  return line;
}

std::string boundary(std::string_view word, std::string_view label) {
  return "-----" + std::string(word) + ' ' + std::string(label) + "-----";
}

}  // namespace

std::optional<std::size_t> pem_decode(std::string_view text, std::string_view label,
                                      std::span<std::uint8_t> out) {
  // Bounded before the text is copied: a length wrong by far is refused
  // without reading past the caller's text.
  if (text.size() > kMaxPemSize) return std::nullopt;
  // The END line may lack its line end.
  std::string ended(text);
  if (ended.empty() || ended.back() != '\n') ended += '\n';
  std::string_view rest = ended;
  if (take_line(rest) != boundary("BEGIN", label)) return std::nullopt;
  const std::string end_line = boundary("END", label);
  std::string body;
  for (;;) {
    const std::optional<std::string_view> line = take_line(rest);
    if (!line) return std::nullopt;
    if (*line == end_line) break;
    // Every body line is full but the last, which the END line follows.
    if (line->empty() || line->size() > kLineLength || body.size() % kLineLength != 0) {
      return std::nullopt;
    }
    body += *line;
  }
  while (!rest.empty()) {
    if (take_line(rest) != std::string_view()) return std::nullopt;
  }
  if (body.empty()) return std::nullopt;
  return base64_decode(body, out);
}

std::string pem_encode(std::string_view label, std::span<const std::uint8_t> der) {
  const std::string body = base64_encode(der);
  std::string text = boundary("BEGIN", label) + '\n';
  for (std::size_t i = 0; i < body.size(); i += kLineLength) {
    text += body.substr(i, kLineLength);
    text += '\n';
  }
  return text + boundary("END", label) + '\n';
}

}  // namespace hwid
