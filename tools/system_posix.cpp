#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/system.h"

namespace hwid {

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::optional<unsigned> machine_code_page() { return std::nullopt; }

void prepare_console_output() {}

FilePointer open_input_file(const std::string& name, std::string& problem) {
  FilePointer file(std::fopen(name.c_str(), "rb"));
  struct stat status;
  if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
    problem = "'" + name + "' is a directory: give a CSV file";
    return nullptr;
  }
  if (!file) problem = "cannot read '" + name + "': " + std::strerror(errno);
  return file;
}

// glibc's tmpfile() ignores TMPDIR, where the user keeps temporary files
// (a roomier disk than /tmp, say).
FilePointer open_temporary_file() {
  const char* directory = std::getenv("TMPDIR");
  std::string name = directory && *directory ? directory : "/tmp";
  name += "/machine-id-XXXXXX";
  const int descriptor = mkstemp(name.data());
  if (descriptor == -1) return nullptr;
  unlink(name.c_str());  // gone when it is closed
  FilePointer file(fdopen(descriptor, "w+b"));
  if (!file) close(descriptor);
  return file;
}

}  // namespace hwid
