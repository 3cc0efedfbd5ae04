#include "tools/command_line.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "names/code_page.h"

namespace hwid {
namespace {

// If args[i] names one of `options`, stores args[i + 1] as its value and
// steps i past it. Returns nullopt when args[i] names none of them, else the
// problem with it (empty when there is none).
std::optional<std::string> take_value_option(std::span<const ValueOption> options,
                                             Arguments args, std::size_t& i) {
  const std::string_view arg = args[i];
  for (const ValueOption& option : options) {
    if (arg != option.name) continue;
    if (i + 1 >= args.size()) return "option " + std::string(arg) + " needs a value";
    if (option.value->has_value())
      return "option " + std::string(arg) + " is given twice";
    *option.value = args[++i];
    return std::string();
  }
  return std::nullopt;
}

// The bytes that fold for one name (`label`, such as "user name").
std::optional<std::string> name_bytes(std::string_view label, std::string_view name,
                                      std::optional<unsigned> code_page,
                                      const CommandEnvironment& environment,
                                      std::ostream& err, std::string& problem) {
  CodePageOrigin origin = CodePageOrigin::kGiven;
  if (!code_page && environment.machine_code_page) {
    code_page = environment.machine_code_page;
    origin = CodePageOrigin::kThisMachine;
  }
  bool taken_as_utf8 = false;
  std::optional<std::string> bytes =
      folding_bytes(name, code_page, origin, taken_as_utf8, problem);
  if (taken_as_utf8) {
    err << "machine-id: warning: "
        << missing_code_page_warning("the " + std::string(label) + " '" +
                                     std::string(name) + "' has")
        << '\n';
  }
  return bytes;
}

}  // namespace

std::string synopsis_lines(const CommandSynopsis& command, std::string_view lead,
                           std::size_t indent) {
  std::string lines = std::string(lead) + std::string(command.name) + ' ';
  for (const char ch : command.arguments) {
    lines += ch;
    if (ch == '\n') lines.append(indent, ' ');
  }
  return lines + '\n';
}

std::string usage_lines(const CommandSynopsis& command) {
  constexpr std::string_view kLead = "usage: ";
  return synopsis_lines(command, kLead, kLead.size() + command.name.size() + 1);
}

int usage_error(const CommandSynopsis& command, std::string_view problem,
                std::ostream& err) {
  err << command.name << ": " << problem << '\n'
      << usage_lines(command) << "Try '" << command.name
      << " --help' for more information.\n";
  return kToolUsageError;
}

std::string option_help_lines(std::string_view option, std::string_view text,
                              std::size_t column) {
  std::string lines = "  " + std::string(option);
  std::size_t line_start = 0;
  while (!text.empty()) {
    const std::size_t word_end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, word_end);
    const std::size_t length = lines.size() - line_start;
    if (length > column && length + 1 + word.size() > kHelpWidth) {
      lines += '\n';
      line_start = lines.size();
    }
    const std::size_t filled = lines.size() - line_start;
    if (filled < column) {
      lines.append(column - filled, ' ');
    } else if (filled > column) {
      lines += ' ';
    }
    lines += word;
    text.remove_prefix(std::min(word_end + 1, text.size()));
  }
  return lines + '\n';
}

std::string parse_arguments(Arguments args, std::span<const FlagOption> flags,
                            std::span<const ValueOption> values,
                            std::vector<std::string>* operands, bool& help,
                            std::span<const ListOption> lists) {
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help") {
      help = true;
      return std::string();
    }
    const auto list = std::ranges::find(lists, arg, &ListOption::name);
    if (list != lists.end()) {
      if (i + 1 >= args.size()) return "option " + std::string(arg) + " needs a value";
      list->values->push_back(args[++i]);
      continue;
    }
    bool flag = false;
    for (const FlagOption& option : flags) {
      if (arg == option.name) *option.set = flag = true;
    }
    if (flag) continue;
    if (operands && (arg == "-" || arg.substr(0, 2) != "--")) {
      operands->emplace_back(arg);
      continue;
    }
    const std::optional<std::string> problem = take_value_option(values, args, i);
    if (!problem) return "unknown option '" + std::string(arg) + "'";
    if (!problem->empty()) return *problem;
  }
  return std::string();
}

std::optional<unsigned> parse_decimal(std::string_view text, std::size_t max_digits) {
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  unsigned value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(ch - '0');
  }
  return value;
}

std::optional<unsigned> parse_threads(std::string_view text) {
  const std::optional<unsigned> value = parse_decimal(text, 4);
  if (!value || *value == 0 || *value > kMaxThreads) return std::nullopt;
  return value;
}

bool read_code_page_option(const std::optional<std::string>& text,
                           std::optional<unsigned>& code_page, std::string& problem) {
  if (!text) return true;
  code_page = parse_code_page(*text);
  if (code_page) return true;
  problem =
      "invalid code page '" + *text + "': expected one of " + supported_code_pages_text();
  return false;
}

bool read_threads_option(const std::optional<std::string>& text, unsigned& threads,
                         std::string& problem) {
  if (!text) return true;
  const std::optional<unsigned> value = parse_threads(*text);
  if (value) {
    threads = *value;
    return true;
  }
  problem = "invalid thread count '" + *text + "': expected 1 to " +
            std::to_string(kMaxThreads);
  return false;
}

std::string missing_code_page_warning(std::string_view what) {
  return std::string(what) +
         " non-ASCII characters, folded here as their UTF-8 bytes, but Windows "
         "folded the bytes of its ANSI code page: give --code-page CP (1252 in "
         "Western Europe and the Americas) for the identifier Windows made";
}

std::optional<NameBytes> machine_name_bytes(std::string_view user,
                                            std::string_view computer,
                                            std::optional<unsigned> code_page,
                                            const CommandEnvironment& environment,
                                            std::ostream& err, std::string& problem) {
  std::optional<std::string> user_bytes =
      name_bytes("user name", user, code_page, environment, err, problem);
  if (!user_bytes) return std::nullopt;
  std::optional<std::string> computer_bytes =
      name_bytes("computer name", computer, code_page, environment, err, problem);
  if (!computer_bytes) return std::nullopt;
  return NameBytes{std::move(*user_bytes), std::move(*computer_bytes)};
}

}  // namespace hwid
