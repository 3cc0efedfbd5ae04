#include "machine/query_platform_stand_in.h"

#include <cstring>

#include "machine/query_platform.h"

namespace hwid {
namespace {

stand_in::Machine machine;
std::vector<std::string> call_log;
std::uint32_t error = 0;

// Copies `name` and its terminator when *size (counting the terminator)
// leaves room; otherwise, as Windows does, sets *size to the room needed.
bool copy_name(const std::optional<std::string>& name, char* buffer,
               platform::Dword* size, std::uint32_t too_long) {
  if (!name) {
    error = stand_in::kQueryRefused;
    return false;
  }
  const std::size_t needed = name->size() + 1;
  if (buffer == nullptr || *size < needed) {
    *size = static_cast<platform::Dword>(needed);
    error = too_long;
    return false;
  }
  std::memcpy(buffer, name->c_str(), needed);
  return true;
}

}  // namespace

namespace stand_in {

void reset(const Machine& new_machine) {
  machine = new_machine;
  call_log.clear();
  error = 0;
}

const std::vector<std::string>& calls() { return call_log; }

void record(const char* operation, const std::vector<std::string>& arguments) {
  std::string call = std::string(operation) + '(';
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    if (k > 0) call += ", ";
    call += arguments[k];
  }
  call_log.push_back(call + ')');
}

std::string text_argument(const char* text) {
  return text == nullptr ? "null" : '"' + std::string(text) + '"';
}

std::string pointer_argument(const void* pointer, const char* what) {
  return pointer == nullptr ? "null" : what;
}

}  // namespace stand_in

namespace platform {

using stand_in::pointer_argument;
using stand_in::record;
using stand_in::text_argument;

bool queries_available() { return true; }

bool get_user_name(char* buffer, Dword* size) {
  record("GetUserNameA", {pointer_argument(buffer, "buffer"), std::to_string(*size)});
  if (!copy_name(machine.user_name, buffer, size, stand_in::kUserNameTooLong))
    return false;
  *size = static_cast<Dword>(machine.user_name->size() + 1);  // counts the terminator
  return true;
}

bool get_volume_information(const char* root_path, char* volume_name_buffer,
                            Dword volume_name_size, Dword* volume_serial_number,
                            Dword* maximum_component_length, Dword* file_system_flags,
                            char* file_system_name_buffer, Dword file_system_name_size) {
  record("GetVolumeInformationA",
         {text_argument(root_path), pointer_argument(volume_name_buffer, "buffer"),
          std::to_string(volume_name_size),
          pointer_argument(volume_serial_number, "&serial"),
          pointer_argument(maximum_component_length, "&length"),
          pointer_argument(file_system_flags, "&flags"),
          pointer_argument(file_system_name_buffer, "buffer"),
          std::to_string(file_system_name_size)});
  if (!machine.volume_serial_number) {
    error = stand_in::kQueryRefused;
    return false;
  }
  if (volume_serial_number != nullptr)
    *volume_serial_number = *machine.volume_serial_number;
  return true;
}

bool get_computer_name(char* buffer, Dword* size) {
  record("GetComputerNameA", {pointer_argument(buffer, "buffer"), std::to_string(*size)});
  if (!copy_name(machine.computer_name, buffer, size, stand_in::kComputerNameTooLong)) {
    return false;
  }
  *size = static_cast<Dword>(machine.computer_name->size());  // without the terminator
  return true;
}

unsigned process_ansi_code_page() { return machine.process_code_page; }

unsigned system_ansi_code_page() { return machine.system_code_page; }

std::uint32_t last_error() { return error; }

void set_last_error(std::uint32_t new_error) { error = new_error; }

}  // namespace platform
}  // namespace hwid
