#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <fcntl.h>
#include <io.h>
#include <sddl.h>
#include <shellapi.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <streambuf>
#include <string>

#include "tools/system.h"

namespace hwid {
namespace {

std::wstring wide_text(const std::string& utf8) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                        static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      units);
  return wide;
}

std::string utf8_text(const wchar_t* wide) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

// A console takes text as UTF-16: UTF-8 bytes written to it as bytes would
// show in its code page, as mojibake. This buffer is how iostreams are
// extended; it holds back a character split between two writes.
class ConsoleBuffer : public std::streambuf {
  static constexpr std::size_t kBatch = 4096;

 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  // Written out at a line end, when 4 KiB are waiting, and at a flush
  // (std::cerr flushes after every output): one console call a line, not
  // one a piece, for an audit printed to the console.
  int_type overflow(int_type ch) override {
    if (ch != traits_type::eof()) {
      pending_ += static_cast<char>(ch);
      if (ch == '\n' || pending_.size() >= kBatch) sync();
    }
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const std::string_view piece(text, static_cast<std::size_t>(count));
    pending_.append(piece);
    if (piece.find('\n') != std::string_view::npos || pending_.size() >= kBatch) sync();
    return count;
  }
  int sync() override {
    // Up to the last whole character: a lead byte whose sequence is
    // incomplete waits for the rest.
    std::size_t whole = pending_.size();
    for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
      const auto byte = static_cast<unsigned char>(pending_[pending_.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
      const std::size_t length = byte >= 0xF0   ? 4
                                 : byte >= 0xE0 ? 3
                                 : byte >= 0xC0 ? 2
                                                : 1;
      if (length > back) whole = pending_.size() - back;
      break;
    }
    const std::wstring wide = wide_text(pending_.substr(0, whole));
    DWORD written = 0;
    const bool ok =
        wide.empty() || WriteConsoleW(console_, wide.data(),
                                      static_cast<DWORD>(wide.size()), &written, nullptr);
    pending_.erase(0, whole);
    return ok ? 0 : -1;
  }

 private:
  HANDLE console_;
  std::string pending_;
};

void show_in_console(DWORD handle_number, std::ostream& stream) {
  const HANDLE handle = GetStdHandle(handle_number);
  DWORD mode;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return;
  stream.flush();
  stream.rdbuf(new ConsoleBuffer(handle));  // lives as long as the program
}

}  // namespace

std::vector<std::string> program_arguments(int /*argc*/, char** /*argv*/) {
  // The ANSI argv has already replaced what the code page lacks.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(utf8_text(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::optional<unsigned> machine_code_page() { return GetACP(); }

void prepare_console_output() {
  show_in_console(STD_OUTPUT_HANDLE, std::cout);
  show_in_console(STD_ERROR_HANDLE, std::cerr);
}

FilePointer open_input_file(const std::string& name, std::string_view wanted,
                            std::string& problem) {
  const std::wstring wide = wide_text(name);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    problem = "'" + name + "' is a directory: give " + std::string(wanted);
    return nullptr;
  }
  FilePointer file(_wfopen(wide.c_str(), L"rb"));
  if (!file) problem = "cannot read '" + name + "': " + std::strerror(errno);
  return file;
}

namespace {

// A security descriptor whose DACL allows the process's user everything
// and no one else anything, protected from the folder's inheritable
// entries ("D:P(A;;FA;;;<user's SID>)"); null on failure. LocalFree it.
PSECURITY_DESCRIPTOR owner_only_descriptor() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  wchar_t* sid_text = nullptr;
  const bool read =
      size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid,
                             &sid_text);
  CloseHandle(token);
  if (!read) return nullptr;
  const std::wstring sddl = std::wstring(L"D:P(A;;FA;;;") + sid_text + L")";
  LocalFree(sid_text);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return nullptr;
  }
  return descriptor;
}

}  // namespace

bool create_new_file(const std::string& name, const std::string& contents,
                     FileReaders readers, std::string& problem) {
  const std::wstring wide = wide_text(name);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (readers == FileReaders::kOwnerOnly) {
    attributes.lpSecurityDescriptor = owner_only_descriptor();
    if (attributes.lpSecurityDescriptor == nullptr) {
      problem = "cannot make '" + name + "' readable by its owner alone (Windows error " +
                std::to_string(GetLastError()) + ")";
      return false;
    }
  }
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, &attributes,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  LocalFree(attributes.lpSecurityDescriptor);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    problem = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                  ? "'" + name + "' exists: it is never overwritten"
                  : "cannot create '" + name + "' (Windows error " +
                        std::to_string(error) + ")";
    return false;
  }
  DWORD written = 0;
  const bool wrote = WriteFile(handle, contents.data(),
                               static_cast<DWORD>(contents.size()), &written, nullptr) &&
                     written == contents.size();
  if (!CloseHandle(handle) || !wrote) {
    problem = "cannot write '" + name + "' (Windows error " +
              std::to_string(GetLastError()) + ")";
    DeleteFileW(wide.c_str());
    return false;
  }
  return true;
}

namespace {

// Windows' reason for an error code, as one line: "Access is denied. (5)".
std::string windows_reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = length ? utf8_text(text) : std::string("Windows error");
  LocalFree(text);
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
    reason.pop_back();
  return reason + " (" + std::to_string(error) + ")";
}

}  // namespace

// msvcrt's tmpfile() makes its file in the root of the drive, where a user
// who is not elevated may not write; the user's temporary directory is
// theirs. The file is made by one exclusive call (CREATE_NEW), so that no
// file someone else made there can be taken for it.
FilePointer open_temporary_file(std::string& problem) {
  wchar_t directory[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, directory) == 0) {
    problem = "no temporary directory (TMP, TEMP): " + windows_reason(GetLastError());
    return nullptr;
  }
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    wchar_t name[MAX_PATH + 40];
    std::swprintf(name, sizeof name / sizeof name[0], L"%lsmachine-id-%lx-%llx-%x.tmp",
                  directory, GetCurrentProcessId(),
                  static_cast<unsigned long long>(GetTickCount64()), attempt);
    handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    error = GetLastError();
    if (handle == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    problem = "cannot make a file in " + utf8_text(directory) +
              " (TMP, TEMP): " + windows_reason(error);
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (descriptor == -1) {
    problem = "cannot open it";
    CloseHandle(handle);
    return nullptr;
  }
  FilePointer file(_fdopen(descriptor, "w+b"));
  if (!file) {
    problem = "cannot open it";
    _close(descriptor);
  }
  return file;
}

bool prepare_standard_streams() {
  // Tables and lists are bytes: in text mode msvcrt would end the input at
  // 0x1A and turn CR LF inside quoted fields into LF.
  _setmode(_fileno(stdin), _O_BINARY);
  return true;
}

}  // namespace hwid
