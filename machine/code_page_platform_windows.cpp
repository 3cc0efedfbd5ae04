#include <windows.h>

#include <cstdlib>

#include "machine/query_platform.h"

namespace hwid::platform {

unsigned process_ansi_code_page() { return GetACP(); }

unsigned system_ansi_code_page() {
  char value[16];
  DWORD size = sizeof value;
  if (RegGetValueA(HKEY_LOCAL_MACHINE,
                   "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP",
                   RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return GetACP();  // unknown: taken to be the process's own
  }
  return static_cast<unsigned>(std::strtoul(value, nullptr, 10));
}

}  // namespace hwid::platform
