#include "app/platform.h"
#include "machine/query_platform_stand_in.h"

namespace hwid::platform {

using stand_in::pointer_argument;
using stand_in::record;
using stand_in::text_argument;

bool delete_file(const char* path) {
  record("DeleteFileA", {text_argument(path)});
  return true;
}

void shell_execute(void* owner_window, const char* verb, const char* file,
                   const char* parameters, const char* directory, int show_command) {
  record("ShellExecuteA", {pointer_argument(owner_window, "window"), text_argument(verb),
                           text_argument(file), text_argument(parameters),
                           text_argument(directory), std::to_string(show_command)});
}

}  // namespace hwid::platform
