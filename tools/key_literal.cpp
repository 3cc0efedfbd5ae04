#include "tools/key_literal.h"

#include <vector>

namespace hwid {
namespace {

std::vector<std::string_view> lines_of(std::string_view pem) {
  std::vector<std::string_view> lines;
  while (!pem.empty()) {
    const std::size_t end = pem.find('\n');
    lines.push_back(pem.substr(0, end));
    pem.remove_prefix(end == std::string_view::npos ? pem.size() : end + 1);
  }
  return lines;
}

// Each line quoted with its "\n", between `lead` and `tail`, joined by
// `join` and indented by `indent`.
std::string quoted_lines(std::string_view pem, std::string_view lead,
                         std::string_view join, std::string_view tail,
                         std::string_view indent, char quote) {
  std::string text(lead);
  const std::vector<std::string_view> lines = lines_of(pem);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text.append(indent).append(1, quote).append(lines[i]).append("\\n").append(1, quote);
    if (i + 1 < lines.size()) {
      text.append(join).append("\n");
    } else {
      text.append(tail);
    }
  }
  return text;
}

std::string c_literal(std::string_view pem) {
  // The length beside it, which never counts the array's NUL: a length
  // that did would make the key text one byte too long.
  return quoted_lines(pem, "static const char kPublicKey[] =\n", "", ";\n", "    ", '"') +
         "static const size_t kPublicKeyLength = sizeof kPublicKey - 1;\n";
}

std::string csharp_literal(std::string_view pem) {
  return quoted_lines(pem, "const string PublicKey =\n", " +", ";\n", "    ", '"');
}

std::string python_literal(std::string_view pem) {
  return quoted_lines(pem, "PUBLIC_KEY = (\n", "", "\n)\n", "    ", '"');
}

std::string javascript_literal(std::string_view pem) {
  return quoted_lines(pem, "const PUBLIC_KEY =\n", " +", ";\n", "  ", '\'');
}

struct Language {
  std::string_view name;
  std::string (*literal)(std::string_view pem);
};

constexpr Language kLanguages[] = {
    {"c", c_literal},
    {"csharp", csharp_literal},
    {"python", python_literal},
    {"javascript", javascript_literal},
};

}  // namespace

std::string key_literal_languages() {
  std::string names;
  for (const Language& language : kLanguages) {
    if (!names.empty()) names += '|';
    names += language.name;
  }
  return names;
}

std::optional<std::string> key_literal(std::string_view language, std::string_view pem) {
  for (const Language& entry : kLanguages) {
    if (entry.name == language) return entry.literal(pem);
  }
  return std::nullopt;
}

}  // namespace hwid
