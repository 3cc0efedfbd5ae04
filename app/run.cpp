#include "app/run.h"

#include <string>
#include <variant>

#include "app/platform.h"
#include "identifier/machine_id.h"
#include "machine/machine_query.h"
#include "report/report_writer.h"

namespace hwid {
namespace {

constexpr char kReportLineFormat[] = "Your HWID : %s";
constexpr char kShellVerb[] = "open";

}  // namespace

void run() {
  platform::delete_file(kReportPath);  // a missing or undeletable file is fine

  const auto properties = query_machine_properties();
  if (std::holds_alternative<QueryFailure>(properties)) return;

  const std::string identifier = derive_machine_id(std::get<MachineProperties>(properties));
  // Showing a report this run did not write would pass off a stale
  // identifier as this machine's.
  if (write_report_line(kReportLineFormat, identifier.c_str())) {
    platform::shell_execute(nullptr, kShellVerb, kReportPath, nullptr, nullptr,
                            platform::kShowNormal);
  }
}

}  // namespace hwid
