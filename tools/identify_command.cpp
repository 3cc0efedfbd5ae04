#include "tools/identify_command.h"

#include <cstdio>
#include <string>

#include "identifier/md5.h"

namespace hwid {
namespace {

constexpr const char kIdentifyHelp[] =
    "\n"
    "Prints the identifier that the HWID program gives a machine with these\n"
    "properties, and a line end.\n"
    "\n"
    "  --user NAME       logon name of the user (may be empty)\n"
    "  --computer NAME   NetBIOS name of the computer (may be empty)\n"
    "                    Without --code-page, a name folds as the bytes given;\n"
    "                    machine-id.exe converts it to its own Windows' ANSI\n"
    "                    code page first, as GetUserNameA gives it\n"
    "  --serial SERIAL   volume serial number of drive C: in hex, 1 to 8 digits\n"
    "                    of either case, optionally prefixed 0x, or as vol\n"
    "                    prints it (1A2B-3C4D)\n"
    "  --code-page CP    the ANSI code page of the Windows machine (1252 in\n"
    "                    Western Europe and the Americas, 1250 Central Europe,\n"
    "                    1251 Cyrillic, 932 Japanese, 936 Simplified Chinese...):\n"
    "                    the names, as text, are folded as the bytes it gives\n"
    "                    them, as Windows did\n"
    "  --explain         show each step of the derivation instead\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "machine-id recover finds the seed (and with the names, the serial) behind\n"
    "identifiers, and machine-id audit does so for a whole table of them; their\n"
    "--help tells more.\n"
    "\n"
    "Exit status: 0 success, 2 usage error, 3 the output could not be written.\n";

// The name between quotes, with anything but printable ASCII as \xHH so
// that look-alike bytes (a code-page letter, a trailing space) show.
std::string quoted(std::string_view text) {
  std::string result = "\"";
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F && ch != '"' && ch != '\\') {
      result += ch;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      result += escape;
    }
  }
  return result + "\"";
}

void explain_name(const char* label, std::string_view name, std::ostream& out) {
  out << label << ' ' << quoted(name) << ", " << name.size()
      << (name.size() == 1 ? " byte\n" : " bytes\n");
  char line[128];
  std::uint32_t fold = 0;
  const std::size_t counted =
      name.size() < kFoldedNameLength ? name.size() : kFoldedNameLength;
  if (counted > 0) out << "  byte        contribution  fold so far\n";
  for (std::size_t k = 0; k < counted; ++k) {
    const auto byte = static_cast<unsigned char>(name[k]);
    const int contribution = fold_contribution(byte);
    fold = fold_name(name.substr(0, k + 1));
    const char shown = byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : ' ';
    std::snprintf(line, sizeof line, "  0x%02X %c  %+15d  0x%08X\n", byte, shown,
                  contribution, static_cast<unsigned>(fold));
    out << line;
  }
  if (name.size() > kFoldedNameLength) {
    std::snprintf(line, sizeof line,
                  "  bytes %zu to %zu ignored: only the first %zu count\n",
                  kFoldedNameLength + 1, name.size(), kFoldedNameLength);
    out << line;
  }
  std::snprintf(line, sizeof line, "  fold 0x%08X\n", static_cast<unsigned>(fold));
  out << line;
}

int usage_error(std::string_view problem, std::ostream& err) {
  return usage_error(kIdentifySynopsis, problem, err);
}

}  // namespace

void write_explanation(const MachineProperties& properties, std::ostream& out) {
  explain_name("user name", properties.user_name, out);
  explain_name("computer name", properties.computer_name, out);
  const std::uint32_t serial = properties.volume_serial_number;
  char line[160];
  std::snprintf(line, sizeof line, "serial 0x%08X (vol prints %s)\n",
                static_cast<unsigned>(serial), vol_form(serial).c_str());
  out << line;
  std::snprintf(
      line, sizeof line, "sum 0x%08X + 0x%08X + 0x%08X = 0x%08X (modulo 2^32)\n",
      static_cast<unsigned>(fold_name(properties.user_name)),
      static_cast<unsigned>(fold_name(properties.computer_name)),
      static_cast<unsigned>(serial), static_cast<unsigned>(seed_value(properties)));
  out << line;
  const std::string seed = seed_text(properties);
  out << "seed text \"" << seed << "\" (the sum as signed 32-bit decimal)\n";
  out << "identifier " << md5_hex(seed) << " (MD5 of the seed text)\n";
}

IdentifyOptions parse_identify_options(Arguments args, std::string& problem) {
  IdentifyOptions options;
  const FlagOption flags[] = {{"--version", &options.version},
                              {"--explain", &options.explain}};
  const ValueOption values[] = {{"--user", &options.user},
                                {"--computer", &options.computer},
                                {"--serial", &options.serial},
                                {"--code-page", &options.code_page}};
  problem = parse_arguments(args, flags, values, nullptr, options.help);
  if (!problem.empty() || options.help || options.version) return options;
  for (const ValueOption& option : std::span(values).first(3)) {
    if (!option.value->has_value()) {
      problem = "missing option " + std::string(option.name);
      break;
    }
  }
  return options;
}

int run_identify_command(Arguments args, std::ostream& out, std::ostream& err,
                         const CommandEnvironment& environment) {
  std::string problem;
  const IdentifyOptions options = parse_identify_options(args, problem);
  if (!problem.empty()) return usage_error(problem, err);
  if (options.help) {
    out << environment.program_usage << kIdentifyHelp;
    return kToolSuccess;
  }
  if (options.version) {
    out << "machine-id " << HWID_VERSION << '\n';
    return kToolSuccess;
  }
  std::optional<unsigned> code_page;
  if (!read_code_page_option(options.code_page, code_page, problem)) {
    return usage_error(problem, err);
  }
  const std::optional<std::uint32_t> serial = parse_serial(*options.serial);
  if (!serial) {
    return usage_error("invalid serial '" + *options.serial +
                           "': expected 1 to 8 hex digits, optionally prefixed "
                           "0x, or XXXX-XXXX",
                       err);
  }
  const std::optional<NameBytes> names = machine_name_bytes(
      *options.user, *options.computer, code_page, environment, err, problem);
  if (!names) return usage_error(problem, err);

  const MachineProperties properties{names->user, *serial, names->computer};
  if (options.explain) {
    if (code_page)
      out << "names in code page " << *code_page << ", as Windows read them\n";
    write_explanation(properties, out);
  } else {
    out << derive_machine_id(properties) << '\n';
  }
  return kToolSuccess;
}

}  // namespace hwid
