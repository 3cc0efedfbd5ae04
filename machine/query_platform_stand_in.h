// Tests' control of the stand-in platform: what each query yields, and the
// log of every call made with its arguments, in the order made.
#ifndef HWID_MACHINE_QUERY_PLATFORM_STAND_IN_H_
#define HWID_MACHINE_QUERY_PLATFORM_STAND_IN_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hwid::stand_in {

// Windows' error codes the stand-in leaves: a query refused outright
// (ERROR_ACCESS_DENIED), and a name too long for the buffer offered
// (ERROR_INSUFFICIENT_BUFFER from GetUserNameA, ERROR_BUFFER_OVERFLOW from
// GetComputerNameA).
inline constexpr std::uint32_t kQueryRefused = 5;
inline constexpr std::uint32_t kUserNameTooLong = 122;
inline constexpr std::uint32_t kComputerNameTooLong = 111;

// What the queries yield; an empty optional makes that query fail with
// kQueryRefused. A name that does not fit the buffer offered fails as
// Windows' does.
struct Machine {
  std::optional<std::string> user_name;
  std::optional<std::uint32_t> volume_serial_number;
  std::optional<std::string> computer_name;
  // The process's ANSI code page, and the system's (hwid.exe's).
  unsigned process_code_page = 1252;
  unsigned system_code_page = 1252;
};

// Starts a new machine with an empty call log.
void reset(const Machine& machine);

// Each call so far, as NAME(ARGUMENTS) with strings quoted, null pointers as
// null and other pointers as the word for what they point to.
const std::vector<std::string>& calls();

// Adds a call to the log: for the stand-ins of the other Windows calls a
// run makes, so that one log shows the order of them all.
void record(const char* operation, const std::vector<std::string>& arguments);

// An argument as the log shows it.
std::string text_argument(const char* text);
std::string pointer_argument(const void* pointer, const char* what);

}  // namespace hwid::stand_in

#endif  // HWID_MACHINE_QUERY_PLATFORM_STAND_IN_H_
