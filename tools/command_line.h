// What machine-id's commands share: exit statuses, the option loop, the
// usage error, the options more than one command takes (--code-page,
// --threads) and the names as the bytes that fold. Each command is a file
// of its own above this one; those that search use search_progress.h.
#ifndef HWID_TOOLS_COMMAND_LINE_H_
#define HWID_TOOLS_COMMAND_LINE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "identifier/machine_id.h"
#include "recovery/seed_range.h"

namespace hwid {

// Exit statuses of the tool.
inline constexpr int kToolSuccess = 0;
// recover: some identifier has no seed; audit: some row has a finding.
inline constexpr int kToolNotFoundOrFinding = 1;
inline constexpr int kToolUsageError = 2;
inline constexpr int kToolOutputError = 3;  // standard output could not be written

// What a command gets from the program around it; tests make their own.
struct CommandEnvironment {
  std::FILE* input = stdin;    // standard input
  bool show_progress = false;  // a progress bar on err while searching
  SeedRange range;             // all seeds; tests search less
  // The code page that names given without --code-page take: this machine's
  // ANSI code page on Windows, as GetUserNameA gives names; none elsewhere,
  // where names are taken as their bytes.
  std::optional<unsigned> machine_code_page;
  // Every command's usage lines, which the default command's --help leads
  // with; set by the dispatcher, which holds the table of commands.
  std::string_view program_usage;
};

// A command's arguments, after the program's and the command's name.
using Arguments = std::span<const std::string>;

// A command as usage texts name it ("machine-id recover") and its synopsis:
// the arguments it takes, with '\n' where a line wraps.
struct CommandSynopsis {
  std::string_view name;
  std::string_view arguments;
};

// The synopsis lines: `lead` and the name, then the arguments, their
// continuation lines indented by `indent`.
std::string synopsis_lines(const CommandSynopsis& command, std::string_view lead,
                           std::size_t indent);

// "usage: " and the synopsis lines, continuations under the arguments.
std::string usage_lines(const CommandSynopsis& command);

// The problem, the synopsis and where the whole help is, on `err`; returns
// kToolUsageError.
int usage_error(const CommandSynopsis& command, std::string_view problem,
                std::ostream& err);

// An option's lines in a help: two spaces, the option (and its value's
// name), then `text` from `column` on, wrapped to lines of at most
// kHelpWidth characters.
inline constexpr std::size_t kHelpWidth = 78;
std::string option_help_lines(std::string_view option, std::string_view text,
                              std::size_t column);

// Options: a flag, and an option that takes a value.
struct FlagOption {
  std::string_view name;
  bool* set;
};
struct ValueOption {
  std::string_view name;
  std::optional<std::string>* value;
};
// An option that may be given more than once, its values in order.
struct ListOption {
  std::string_view name;
  std::vector<std::string>* values;
};

// Reads `args`. Operands ("-" and arguments that do not start with "--") go
// to `operands`, or are refused as unknown options without it. Stops at
// --help, setting `help`. Returns the problem for a usage error, or empty.
std::string parse_arguments(Arguments args, std::span<const FlagOption> flags,
                            std::span<const ValueOption> values,
                            std::vector<std::string>* operands, bool& help,
                            std::span<const ListOption> lists = {});

// An option's value as a number, when it is 1 to max_digits decimal digits
// and nothing else.
std::optional<unsigned> parse_decimal(std::string_view text, std::size_t max_digits);

// --threads: 1 to kMaxThreads; nullopt otherwise.
inline constexpr unsigned kMaxThreads = 1024;
std::optional<unsigned> parse_threads(std::string_view text);

// The --code-page and --threads values of a command, when given. False, with
// `problem` set, when one is given and not valid.
bool read_code_page_option(const std::optional<std::string>& text,
                           std::optional<unsigned>& code_page, std::string& problem);
bool read_threads_option(const std::optional<std::string>& text, unsigned& threads,
                         std::string& problem);

// The bytes that fold for names given on the command line: with a code
// page, the bytes it gives each name; without, those of the machine's code
// page where it has one (Windows), else the names as given, and a warning
// on `err` for each that holds non-ASCII UTF-8 text, which Windows would
// have folded as other bytes. nullopt, with `problem` set, when a name
// cannot be converted.
struct NameBytes {
  std::string user;
  std::string computer;
};
std::optional<NameBytes> machine_name_bytes(std::string_view user,
                                            std::string_view computer,
                                            std::optional<unsigned> code_page,
                                            const CommandEnvironment& environment,
                                            std::ostream& err, std::string& problem);

// The warning for names with non-ASCII characters and no code page.
std::string missing_code_page_warning(std::string_view what);

}  // namespace hwid

#endif  // HWID_TOOLS_COMMAND_LINE_H_
