#include "tools/audit_format.h"

namespace hwid {

// Each format's file gives its writer, for the table.
bool write_audit_csv(const AuditReport& report, std::ostream& out);
bool write_audit_jsonl(const AuditReport& report, std::ostream& out);
bool write_audit_html(const AuditReport& report, std::ostream& out);

namespace {

constexpr AuditFormat kFormats[] = {
    {"csv", "the default", write_audit_csv},
    {"jsonl", "one JSON object a line", write_audit_jsonl},
    {"html", "one self-contained page of what needs attention", write_audit_html},
};

}  // namespace

std::span<const AuditFormat> audit_formats() { return kFormats; }

const AuditFormat* find_audit_format(std::string_view name) {
  for (const AuditFormat& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

std::string audit_format_names() {
  std::string names;
  for (const AuditFormat& format : kFormats) {
    if (!names.empty()) names += '|';
    names += format.name;
  }
  return names;
}

AddedValues added_values(const RowFinding& row) {
  AddedValues values;
  if (row.found) {
    values.seed = seed_text(static_cast<std::uint32_t>(row.seed));
    values.serial = vol_form(row.serial);
  }
  values.finding = finding_name(row.finding);
  if (row.group) values.group = std::to_string(row.group);
  return values;
}

}  // namespace hwid
