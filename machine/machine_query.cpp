#include "machine/machine_query.h"

#include "machine/query_platform.h"

namespace hwid {
namespace {

constexpr platform::Dword kNameBufferOffered = kNameBufferSize - 1;
constexpr char kVolumeRootPath[] = "C:\\";

// The name's length as the query reported it, never past what was offered
// whatever the platform says; the name is terminated there.
std::size_t terminate_name(char* buffer, platform::Dword length) {
  const std::size_t kept = length < kNameBufferOffered ? length : kNameBufferOffered;
  buffer[kept] = '\0';
  return kept;
}

std::optional<QueryFailure> failed(QueryStatus status) {
  return QueryFailure{status, platform::last_error()};
}

}  // namespace

std::optional<QueryFailure> query_machine_properties(QueriedProperties& properties) {
  properties = {};
  if (!platform::queries_available()) return QueryFailure{QueryStatus::kNotAvailable, 0};

  platform::Dword user_name_size = kNameBufferOffered;
  if (!platform::get_user_name(properties.user_name, &user_name_size)) {
    return failed(QueryStatus::kUserNameFailed);
  }
  // GetUserNameA's size counts the terminator.
  properties.user_name_length =
      terminate_name(properties.user_name, user_name_size > 0 ? user_name_size - 1 : 0);

  platform::Dword serial_number = 0;
  if (!platform::get_volume_information(kVolumeRootPath, nullptr, 0, &serial_number,
                                        nullptr, nullptr, nullptr, 0)) {
    return failed(QueryStatus::kVolumeSerialNumberFailed);
  }
  properties.volume_serial_number = static_cast<std::uint32_t>(serial_number);

  platform::Dword computer_name_size = kNameBufferOffered;
  if (!platform::get_computer_name(properties.computer_name, &computer_name_size)) {
    return failed(QueryStatus::kComputerNameFailed);
  }
  // GetComputerNameA's size does not count the terminator.
  properties.computer_name_length =
      terminate_name(properties.computer_name, computer_name_size);
  return std::nullopt;
}

std::variant<MachineProperties, QueryFailure> query_machine_properties() {
  QueriedProperties queried;
  if (const auto failure = query_machine_properties(queried)) return *failure;
  return MachineProperties{
      std::string(queried.user_name, queried.user_name_length),
      queried.volume_serial_number,
      std::string(queried.computer_name, queried.computer_name_length)};
}

std::uint32_t seed_value(const QueriedProperties& properties) {
  return seed_value({properties.user_name, properties.user_name_length},
                    properties.volume_serial_number,
                    {properties.computer_name, properties.computer_name_length});
}

std::variant<std::string, QueryFailure> this_machine_identifier() {
  auto properties = query_machine_properties();
  if (const auto* failure = std::get_if<QueryFailure>(&properties)) return *failure;
  return derive_machine_id(std::get<MachineProperties>(properties));
}

}  // namespace hwid
