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

// The ANSI code page this process's names come in (GetACP, which an
// activeCodePage in a program's manifest can set to UTF-8), and the
// system's, which hwid.exe's come in (the registry's ACP). In
// code_page_platform_windows.cpp and code_page_platform_none.cpp (0 for
// both), apart from the queries: hwid.exe never asks, and links none of it.
unsigned process_ansi_code_page();
unsigned system_ansi_code_page();

// GetLastError and SetLastError: why the last query failed, kept for the
// caller after the library's own work.
std::uint32_t last_error();
void set_last_error(std::uint32_t error);

}  // namespace hwid::platform

#endif  // HWID_MACHINE_QUERY_PLATFORM_H_
