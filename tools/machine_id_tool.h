// machine-id: recomputes and explains the identifier of given machine
// properties, for the people who issue and support identifiers.
#ifndef HWID_TOOLS_MACHINE_ID_TOOL_H_
#define HWID_TOOLS_MACHINE_ID_TOOL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "identifier/machine_id.h"

namespace hwid {

// Exit statuses of the tool.
inline constexpr int kToolSuccess = 0;
inline constexpr int kToolNotFound = 1;  // recover: some identifier has no seed
inline constexpr int kToolUsageError = 2;
inline constexpr int kToolOutputError = 3;  // standard output could not be written

// An option's value as a number, when it is 1 to max_digits decimal digits
// and nothing else.
std::optional<unsigned> parse_decimal(std::string_view text, std::size_t max_digits);

// The usage error for a --code-page value that is not a supported one.
std::string invalid_code_page(std::string_view text);

// An option that takes a value, and where its value goes.
struct ValueOption {
  std::string_view name;
  std::optional<std::string>* value;
};

// If argv[i] names one of `options`, stores argv[i + 1] as its value and
// steps i past it. Returns nullopt when argv[i] names none of them, else the
// problem with it for a usage error (empty when there is none).
std::optional<std::string> take_value_option(std::span<const ValueOption> options,
                                             int argc, const char* const* argv, int& i);

// The bytes that fold for the names given on the command line: with a
// code page, the bytes it gives each name; without, the names as given, and
// a warning line on `err` for each that holds non-ASCII UTF-8 text, which
// Windows would have folded as other bytes. nullopt, with `problem` set,
// when a name cannot be converted.
struct NameBytes {
  std::string user;
  std::string computer;
};
std::optional<NameBytes> machine_name_bytes(std::string_view user,
                                            std::string_view computer,
                                            std::optional<unsigned> code_page,
                                            std::ostream& err, std::string& problem);

// The warning for names with non-ASCII characters and no code page.
std::string missing_code_page_warning(std::string_view what);

// Writes, for a person, how `properties` become their identifier.
void write_explanation(const MachineProperties& properties, std::ostream& out);

// The whole tool: argv in, identifier (or explanation) on `out`, a problem
// and the usage on `err`. Returns the exit status.
int run_machine_id_tool(int argc, const char* const* argv, std::ostream& out,
                        std::ostream& err);

}  // namespace hwid

#endif  // HWID_TOOLS_MACHINE_ID_TOOL_H_
