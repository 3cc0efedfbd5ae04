// Where Windows is absent there is no machine to read: the library says so
// (queries_available) rather than make one up, and never calls the rest.
#include "machine/query_platform.h"

namespace hwid::platform {

bool queries_available() { return false; }

bool get_user_name(char*, Dword*) { return false; }

bool get_volume_information(const char*, char*, Dword, Dword*, Dword*, Dword*, char*, Dword) {
  return false;
}

bool get_computer_name(char*, Dword*) { return false; }

std::uint32_t last_error() { return 0; }

void set_last_error(std::uint32_t) {}

}  // namespace hwid::platform
