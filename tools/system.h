// What machine-id needs of the operating system, one file per platform
// (system_posix.cpp, system_windows.cpp): its arguments as UTF-8, the code
// page of the machine's names, files by UTF-8 names, a temporary file, and
// text that reads correctly in a console.
#ifndef HWID_TOOLS_SYSTEM_H_
#define HWID_TOOLS_SYSTEM_H_

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hwid {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

// The program's arguments after its name, as UTF-8 text. On Windows they
// come from the UTF-16 command line, so that no character is lost to the
// ANSI code page on the way.
std::vector<std::string> program_arguments(int argc, char** argv);

// The code page in which this machine's programs read names through the
// ANSI functions (GetACP on Windows); nullopt elsewhere.
std::optional<unsigned> machine_code_page();

// Makes standard output and error show UTF-8 text correctly where they are
// a console (Windows writes UTF-16 to it); elsewhere nothing changes.
void prepare_console_output();

// Readies the standard streams before anything else opens a file: on
// POSIX, a closed descriptor 0 to 2 is given /dev/null (so that no file
// takes its place) and SIGPIPE is ignored (so that a closed pipe is a
// failed write); on Windows, standard input reads bytes (binary mode).
// False when standard output was closed: nothing can be written to it.
bool prepare_standard_streams();

// The file for reading, by its UTF-8 name; null, with `problem` set, when
// it cannot be read or is a directory (the problem then asks for `wanted`,
// such as "a CSV file").
FilePointer open_input_file(const std::string& name, std::string_view wanted,
                            std::string& problem);

// Who may read a new file: its owner alone (a private key), or as the
// system gives new files (a licence).
enum class FileReaders { kOwnerOnly, kDefault };

// Writes `contents` to a new file by its UTF-8 name, never over an existing
// file, leaving no file when writing fails. kOwnerOnly makes it 0600 on
// POSIX and, on Windows, gives it a DACL of its own that lets the creating
// user alone in (inherited permissions do not apply). False, with `problem`
// set, on failure.
bool create_new_file(const std::string& name, const std::string& contents,
                     FileReaders readers, std::string& problem);

// A new temporary file for reading and writing, in the user's temporary
// directory (TMPDIR; on Windows, GetTempPath's: TMP, then TEMP), made
// exclusively and gone when it is closed. Null on failure, with `problem`
// naming the directory and why.
FilePointer open_temporary_file(std::string& problem);

}  // namespace hwid

#endif  // HWID_TOOLS_SYSTEM_H_
