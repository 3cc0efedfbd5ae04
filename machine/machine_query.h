// This machine's properties and identifier, read as a run of hwid.exe reads
// them: the ANSI queries, in its order, with its buffers, the first failure
// deciding. hwid.exe, the library and hwid.dll all read them here.
#ifndef HWID_MACHINE_MACHINE_QUERY_H_
#define HWID_MACHINE_MACHINE_QUERY_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "identifier/machine_id.h"

namespace hwid {

// Which query failed; the numbers are the C interface's statuses too.
enum class QueryStatus {
  kUserNameFailed = 1,
  kVolumeSerialNumberFailed = 2,  // of C:\.
  kComputerNameFailed = 3,
  kNotAvailable = 4,  // no Windows here: nothing was asked
};

struct QueryFailure {
  QueryStatus status;
  std::uint32_t error_code;  // Windows' GetLastError after the query; 0 if not available
};

// A name buffer: 256 bytes, offered to Windows as 255 characters, so a name
// has at most 254 characters and its terminator.
inline constexpr std::size_t kNameBufferSize = 256;

// The properties as the queries leave them, in fixed buffers: for callers
// that may not allocate. Each name is NUL-terminated.
struct QueriedProperties {
  char user_name[kNameBufferSize];
  std::size_t user_name_length;
  std::uint32_t volume_serial_number;
  char computer_name[kNameBufferSize];
  std::size_t computer_name_length;
};

// Fills `properties`, or says which query failed; then what `properties`
// holds is not this machine's, and the thread's last error is the failed
// query's. Allocates nothing.
std::optional<QueryFailure> query_machine_properties(QueriedProperties& properties);

// This machine's properties, or which query failed.
std::variant<MachineProperties, QueryFailure> query_machine_properties();

// The seed of properties as the queries left them.
std::uint32_t seed_value(const QueriedProperties& properties);

// The C interface's reading (hwid.cpp): query_machine_properties, with a
// failed query's error left for GetLastError, and names refused where this
// process's code page is not the system's (HWID_PROCESS_CODE_PAGE). Returns
// the C interface's status.
int read_machine_properties(QueriedProperties& properties);

// This machine's identifier, or which query failed.
std::variant<std::string, QueryFailure> this_machine_identifier();

}  // namespace hwid

#endif  // HWID_MACHINE_MACHINE_QUERY_H_
