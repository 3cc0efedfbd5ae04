// The audit as CSV: every row as it came, with the audit's four columns.
#include "tools/audit_format.h"
#include "tools/csv.h"

namespace hwid {

bool write_audit_csv(const AuditReport& report, std::ostream& out) {
  for (const std::string& name : report.table.header) out << csv_field(name) << ',';
  out << "seed,serial,finding,group\n";
  std::vector<std::string> fields;
  std::size_t line;
  std::string text;  // a row's line, written at once: a million rows, few calls
  for (const RowFinding& row : report.findings.rows) {
    if (!report.next_row(fields, line)) return false;
    const AddedValues added = added_values(row);
    text.clear();
    for (const std::string& field : fields) (text += csv_field(field)) += ',';
    for (const std::string* value : {&added.seed, &added.serial, &added.finding}) {
      (text += *value) += ',';
    }
    (text += added.group) += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return true;
}

}  // namespace hwid
