// The three Windows queries that read a machine's properties, as plain
// functions with the Win32 calls' own parameters, and the thread's last
// error. The build picks one file behind them: query_platform_windows.cpp
// makes the real calls; query_platform_none.cpp, where Windows is absent,
// says the queries are not available; query_platform_stand_in.cpp records
// the calls for the tests.
#ifndef HWID_MACHINE_QUERY_PLATFORM_H_
#define HWID_MACHINE_QUERY_PLATFORM_H_

#include <cstdint>

namespace hwid::platform {

// Win32's DWORD (32 bits on Windows).
using Dword = unsigned long;

// False where there is no Windows to ask; then no query is made.
bool queries_available();

// GetUserNameA. On success *size counts the name and its terminator.
bool get_user_name(char* buffer, Dword* size);

// GetVolumeInformationA.
bool get_volume_information(const char* root_path, char* volume_name_buffer,
                            Dword volume_name_size, Dword* volume_serial_number,
                            Dword* maximum_component_length, Dword* file_system_flags,
                            char* file_system_name_buffer, Dword file_system_name_size);

// GetComputerNameA. On success *size counts the name without terminator.
bool get_computer_name(char* buffer, Dword* size);

// GetLastError and SetLastError: why the last query failed, kept for the
// caller after the library's own work.
std::uint32_t last_error();
void set_last_error(std::uint32_t error);

}  // namespace hwid::platform

#endif  // HWID_MACHINE_QUERY_PLATFORM_H_
