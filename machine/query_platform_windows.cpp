#include <windows.h>

#include <type_traits>

#include "machine/query_platform.h"

namespace hwid::platform {

static_assert(std::is_same_v<Dword, DWORD>);

bool queries_available() { return true; }

bool get_user_name(char* buffer, Dword* size) { return GetUserNameA(buffer, size) != 0; }

bool get_volume_information(const char* root_path, char* volume_name_buffer,
                            Dword volume_name_size, Dword* volume_serial_number,
                            Dword* maximum_component_length, Dword* file_system_flags,
                            char* file_system_name_buffer, Dword file_system_name_size) {
  return GetVolumeInformationA(root_path, volume_name_buffer, volume_name_size,
                               volume_serial_number, maximum_component_length,
                               file_system_flags, file_system_name_buffer,
                               file_system_name_size) != 0;
}

bool get_computer_name(char* buffer, Dword* size) {
  return GetComputerNameA(buffer, size) != 0;
}

std::uint32_t last_error() { return GetLastError(); }

void set_last_error(std::uint32_t error) { SetLastError(error); }

}  // namespace hwid::platform
