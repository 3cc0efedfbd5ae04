#include <fcntl.h>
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

bool create_private_file(const std::string& name, const std::string& contents,
                         std::string& problem) {
  const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor == -1) {
    problem = errno == EEXIST ? "'" + name + "' exists: it is never overwritten"
                              : "cannot create '" + name + "': " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t step = write(descriptor, contents.data() + written, contents.size() - written);
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  const int write_error = written < contents.size() ? errno : 0;
  if (close(descriptor) != 0 || write_error != 0) {
    problem = "cannot write '" + name + "': " + std::strerror(write_error ? write_error : errno);
    unlink(name.c_str());
    return false;
  }
  return true;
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
