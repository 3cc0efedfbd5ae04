// Where Windows is absent no name is read, in any code page.
#include "machine/query_platform.h"

namespace hwid::platform {

unsigned process_ansi_code_page() { return 0; }

unsigned system_ansi_code_page() { return 0; }

}  // namespace hwid::platform
