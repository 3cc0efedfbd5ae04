#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "tools/system.h"

namespace hwid {

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::optional<unsigned> machine_code_page() { return std::nullopt; }

void prepare_console_output() {}

FilePointer open_input_file(const std::string& name, std::string_view wanted,
                            std::string& problem) {
  FilePointer file(std::fopen(name.c_str(), "rb"));
  struct stat status;
  if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
    problem = "'" + name + "' is a directory: give " + std::string(wanted);
    return nullptr;
  }
  if (!file) problem = "cannot read '" + name + "': " + std::strerror(errno);
  return file;
}

bool create_new_file(const std::string& name, const std::string& contents,
                     FileReaders readers, std::string& problem) {
  const mode_t mode = readers == FileReaders::kOwnerOnly ? 0600 : 0666;
  const int descriptor =
      open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (descriptor == -1) {
    problem = errno == EEXIST ? "'" + name + "' exists: it is never overwritten"
                              : "cannot create '" + name + "': " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t step =
        write(descriptor, contents.data() + written, contents.size() - written);
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  const int write_error = written < contents.size() ? errno : 0;
  if (close(descriptor) != 0 || write_error != 0) {
    problem = "cannot write '" + name +
              "': " + std::strerror(write_error ? write_error : errno);
    unlink(name.c_str());
    return false;
  }
  return true;
}

bool prepare_standard_streams() {
  // A closed pipe is an error to report (exit 3), not a signal to die of.
  std::signal(SIGPIPE, SIG_IGN);
  // Descriptors 0 to 2 that were closed are taken by /dev/null, so that no
  // file the program opens (the audit's temporary copy) takes their place
  // and receives the output.
  bool output_open = true;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    if (descriptor == STDOUT_FILENO) output_open = false;
    const int null = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null != -1 && null != descriptor) {
      dup2(null, descriptor);
      close(null);
    }
  }
  return output_open;
}

// glibc's tmpfile() ignores TMPDIR, where the user keeps temporary files
// (a roomier disk than /tmp, say).
FilePointer open_temporary_file(std::string& problem) {
  const char* variable = std::getenv("TMPDIR");
  const std::string directory = variable && *variable ? variable : "/tmp";
  std::string name = directory + "/machine-id-XXXXXX";
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor == -1) {
    problem = "cannot make a file in " + directory + " (TMPDIR): " + std::strerror(errno);
    return nullptr;
  }
  unlink(name.c_str());  // gone when it is closed
  FilePointer file(fdopen(descriptor, "w+b"));
  if (!file) {
    problem = std::string("cannot open it: ") + std::strerror(errno);
    close(descriptor);
  }
  return file;
}

}  // namespace hwid
