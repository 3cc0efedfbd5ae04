// The audit as JSON Lines: one object a row, the table's columns by their
// header names, then the audit's four (null where a row has none).
#include <cstdio>

#include "names/code_page.h"
#include "tools/audit_format.h"

namespace hwid {
namespace {

// A JSON string: valid UTF-8 as it is, control characters escaped, and any
// byte that is not UTF-8 as U+FFFD, since JSON text is Unicode.
std::string json_string(std::string_view text) {
  std::string json = "\"";
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8_sequence_length(text);
    if (length == 0) {
      json += "\\ufffd";
      text.remove_prefix(1);
      continue;
    }
    if (byte == '"' || byte == '\\') {
      json += '\\';
      json += static_cast<char>(byte);
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      json += escape;
    } else {
      json.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return json + '"';
}

std::string json_string_or_null(std::string_view text) {
  return text.empty() ? "null" : json_string(text);
}

}  // namespace

bool write_audit_jsonl(const AuditReport& report, std::ostream& out) {
  std::vector<std::string> fields;
  std::size_t line;
  for (const RowFinding& row : report.findings.rows) {
    if (!report.next_row(fields, line)) return false;
    const AddedValues added = added_values(row);
    out << '{';
    for (std::size_t k = 0; k < report.table.header.size(); ++k) {
      out << json_string(report.table.header[k]) << ':' << json_string(fields[k]) << ',';
    }
    out << "\"seed\":" << json_string_or_null(added.seed)
        << ",\"serial\":" << json_string_or_null(added.serial)
        << ",\"finding\":" << json_string(added.finding)
        << ",\"group\":" << (added.group.empty() ? "null" : added.group) << "}\n";
  }
  return true;
}

}  // namespace hwid
