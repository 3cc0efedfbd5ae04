// The audit's output formats, one writer each. A new format is a file,
// audit_format_NAME.cpp, with its writer, and a row in the table of
// audit_format.cpp.
#ifndef HWID_TOOLS_AUDIT_FORMAT_H_
#define HWID_TOOLS_AUDIT_FORMAT_H_

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/audit_model.h"

namespace hwid {

// What a writer is given: the table's header and findings, and the table's
// rows as they came, read again one at a time.
struct AuditReport {
  std::string_view input_name;  // the file's name, or "standard input"
  const AuditTable& table;
  const AuditFindings& findings;
  // The next row's fields and the line it began on, in order; false when
  // the table ends early (its temporary copy could not be read again).
  std::function<bool(std::vector<std::string>& fields, std::size_t& line)> next_row;
};

struct AuditFormat {
  std::string_view name;
  std::string_view description;  // for the help: "one JSON object a line"
  // Writes the report; false when a row could not be read again.
  bool (*write)(const AuditReport& report, std::ostream& out);
};

// Every format, the default first.
std::span<const AuditFormat> audit_formats();
// The format named `name`, or null.
const AuditFormat* find_audit_format(std::string_view name);
// The names of the formats, as "csv|jsonl", for usage texts.
std::string audit_format_names();

// The values the audit adds to a row, as text ("" where a row has none).
struct AddedValues {
  std::string seed, serial, finding, group;
};
AddedValues added_values(const RowFinding& row);

}  // namespace hwid

#endif  // HWID_TOOLS_AUDIT_FORMAT_H_
