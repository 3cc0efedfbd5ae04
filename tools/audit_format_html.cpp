// The audit as one self-contained HTML page for a person: what was found
// and how much, and every row that needs attention, once, with the rows it
// belongs with. Rows that are ok are counted, not listed. The names come
// from the machines audited, so anyone can put markup in them: every field
// is escaped, and the page's policy allows no script and no network load.
// It needs no script: <details> folds long groups.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "identifier/machine_id.h"
#include "names/code_page.h"
#include "tools/audit_format.h"

namespace hwid {
namespace {

constexpr const char kStyle[] =
    "body{font:15px/1.45 system-ui,sans-serif;margin:1.5em auto;max-width:72em;"
    "padding:0 1em;color:#1a1a1a;background:#fff}"
    "h1{font-size:1.5em}h2{font-size:1.25em;margin-top:1.6em}"
    "table{border-collapse:collapse;margin:.4em 0}"
    "th,td{border:1px solid #bbb;padding:.2em .45em;text-align:left;vertical-align:top;"
    "overflow-wrap:anywhere;max-width:28em}"
    "th{background:#eee;overflow-wrap:normal;white-space:nowrap}.nowrap{white-space:"
    "nowrap}"
    ".num{text-align:right;font-variant-numeric:tabular-nums}"
    "svg{max-width:44em;height:auto}"
    "code{font-family:ui-monospace,monospace}"
    ".esc{border:1px dotted #888;font-family:ui-monospace,monospace;font-size:.85em}"
    "mark{background:#fde68a;font-weight:600}"
    ".scroll{overflow-x:auto}"
    "details{margin:.5em 0}summary{cursor:pointer;font-weight:600}"
    "svg text{font:13px system-ui,sans-serif}"
    "@media (max-width:40em){body{font-size:13px;padding:0 .3em}th,td{max-width:14em}}"
    "@media print{body{max-width:none}.scroll{overflow:visible}"
    "details>summary{list-style:none}h2{break-after:avoid}tr{break-inside:avoid}}";
// The style's SHA-256, for the policy; the page's test recomputes it.
constexpr const char kStyleHash[] = "sha256-4HzahkksLj4UBqG70uttY0QUyNptLW1B/4Z2Uth9bQ8=";

const char* const kFindingAdvice[kFindingCount] = {
    "Check how the identifier was taken down: hwid.exe always shows 32 hex digits.",
    "Ask the user to run hwid.exe again and send the identifier it shows.",
    ("Ask whether these machines were cloned from one disk image, or renamed: each "
     "clone has the identifier of its own names, from one volume serial number."),
    "Compare the rows: one machine's identifier is in use under other names.",
    "The same machine was registered more than once; keep one row.",
    "Nothing to do.",
};
const char* const kBarColours[kFindingCount] = {"#7c3aed", "#b91c1c", "#c2410c",
                                                "#a16207", "#0369a1", "#15803d"};

// Unicode controls that reorder or hide text, shown as escapes so that a
// name cannot disguise itself or the text around it.
bool is_hidden_format(std::uint32_t code_point) {
  return (code_point >= 0x200B && code_point <= 0x200F) ||
         (code_point >= 0x202A && code_point <= 0x202E) ||
         (code_point >= 0x2066 && code_point <= 0x2069) || code_point == 0xFEFF;
}

void append_escape(std::string& html, const char* format, unsigned value) {
  char escape[16];
  std::snprintf(escape, sizeof escape, format, value);
  html.append("<span class=\"esc\">").append(escape).append("</span>");
}

// Text as HTML content: the markup characters as references; control
// characters, hidden formatting and bytes that are not UTF-8 as visible
// escapes (\x01, \u202E), so that nothing is dropped.
std::string html_text(std::string_view text) {
  std::string html;
  while (!text.empty()) {
    const std::size_t length = utf8_sequence_length(text);
    if (length == 0) {
      append_escape(html, "\\x%02X", static_cast<unsigned char>(text[0]));
      text.remove_prefix(1);
      continue;
    }
    const std::uint32_t code_point = utf8_code_point(text.substr(0, length));
    if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) {
      append_escape(html, "\\x%02X", code_point);
    } else if (is_hidden_format(code_point)) {
      append_escape(html, "\\u%04X", code_point);
    } else if (code_point == '&') {
      html += "&amp;";
    } else if (code_point == '<') {
      html += "&lt;";
    } else if (code_point == '>') {
      html += "&gt;";
    } else if (code_point == '"') {
      html += "&quot;";
    } else if (code_point == '\'') {
      html += "&#39;";
    } else {
      html.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return html;
}

// A listed row: its line, its findings and its cells in the page's order
// (identifier, user, computer, seed, serial, then the other columns).
struct ListedRow {
  std::size_t line;
  RowFinding finding;
  std::vector<std::string> cells;
};

constexpr std::size_t kIdentifierCell = 0;
constexpr std::size_t kSeedCell = 3;
constexpr std::size_t kSerialCell = 4;
// Groups longer than this start folded.
constexpr std::size_t kOpenGroupRows = 12;

// The identifier, user and computer columns, which the page shows first.
bool is_key_column(const AuditTable& table, std::size_t k) {
  return k == table.identifier_column || k == table.user_column ||
         k == table.computer_column;
}

std::vector<std::string> cells_of(const AuditTable& table,
                                  const std::vector<std::string>& fields,
                                  const RowFinding& finding) {
  const AddedValues added = added_values(finding);
  std::vector<std::string> cells = {
      fields[table.identifier_column], fields[table.user_column],
      fields[table.computer_column], added.seed, added.serial};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!is_key_column(table, k)) cells.push_back(fields[k]);
  }
  return cells;
}

std::vector<std::string> column_names(const AuditTable& table) {
  std::vector<std::string> names = {"Identifier", "User", "Computer", "Seed", "Serial"};
  for (std::size_t k = 0; k < table.header.size(); ++k) {
    if (!is_key_column(table, k)) names.push_back(table.header[k]);
  }
  return names;
}

// The rows as a table. In a group, a column whose value every row shares is
// marked, in its heading and in its cells, so that the eye sees why the
// rows belong together.
void write_rows(const std::vector<const ListedRow*>& rows,
                const std::vector<std::string>& columns, bool mark_shared,
                std::ostream& out) {
  std::vector<bool> shared(columns.size(), false);
  if (mark_shared) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // Identifiers compare as the audit compares them, whatever their case.
      const auto value = [&](const ListedRow* row) {
        const std::optional<IdentifierDigest> digest =
            c == kIdentifierCell ? parse_identifier(row->cells[c]) : std::nullopt;
        return digest ? identifier_text(*digest) : row->cells[c];
      };
      shared[c] = !value(rows.front()).empty() &&
                  std::all_of(rows.begin(), rows.end(), [&](const ListedRow* row) {
                    return value(row) == value(rows.front());
                  });
    }
  }
  out << "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\" "
         "class=\"num\">Line</th><th scope=\"col\">Finding</th>";
  for (std::size_t c = 0; c < columns.size(); ++c) {
    out << "<th scope=\"col\"" << (c == kSeedCell ? " class=\"num\"" : "") << '>'
        << html_text(columns[c]) << (shared[c] ? " <mark>(shared)</mark>" : "")
        << "</th>";
  }
  out << "</tr></thead>\n<tbody>\n";
  for (const ListedRow* row : rows) {
    out << "<tr><td class=\"num\">" << row->line << "</td><td class=\"nowrap\">"
        << finding_name(row->finding.finding) << "</td>";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      out << "<td"
          << (c == kSeedCell                             ? " class=\"num\""
              : c == kIdentifierCell || c == kSerialCell ? " class=\"nowrap\""
                                                         : "")
          << '>';
      const std::string cell = html_text(row->cells[c]);
      if (shared[c]) {
        out << "<mark>" << cell << "</mark>";
      } else {
        out << cell;
      }
      out << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</tbody></table></div>\n";
}

void write_chart(const AuditFindings& findings, std::ostream& out) {
  constexpr int kLabelWidth = 150, kBarSpace = 420, kRowHeight = 28, kBarHeight = 20;
  std::size_t most = 1;
  for (const std::size_t count : findings.counts) most = std::max(most, count);
  const int height = kRowHeight * kFindingCount;
  out << "<svg role=\"img\" aria-labelledby=\"chart-title\" width=\"100%\" "
         "viewBox=\"0 0 "
      << kLabelWidth + kBarSpace + 90 << ' ' << height
      << "\">\n<title id=\"chart-title\">Rows by finding</title>\n";
  for (int f = 0; f < kFindingCount; ++f) {
    const std::size_t count = findings.counts[f];
    const int y = f * kRowHeight;
    // A bar never vanishes for a count above zero.
    const long width =
        count == 0
            ? 0
            : std::max<long>(2, static_cast<long>(static_cast<double>(count) /
                                                  static_cast<double>(most) * kBarSpace));
    out << "<text x=\"0\" y=\"" << y + 15 << "\">"
        << finding_name(static_cast<Finding>(f)) << "</text>"
        << "<rect x=\"" << kLabelWidth << "\" y=\"" << y << "\" width=\"" << width
        << "\" height=\"" << kBarHeight << "\" fill=\"" << kBarColours[f] << "\"/>"
        << "<text x=\"" << kLabelWidth + width + 6 << "\" y=\"" << y + 15 << "\">"
        << count << "</text>\n";
  }
  out << "</svg>\n";
}

// One section per finding but ok, in precedence order: malformed and
// not-hwid rows as a list; a group under the first finding of its rows, in
// order of precedence, with all its rows.
void write_sections(const std::vector<ListedRow>& listed,
                    const std::vector<std::string>& columns,
                    const AuditFindings& findings, std::ostream& out) {
  // Each group's rows, and the section it goes in: the first finding of
  // its rows.
  struct Group {
    std::vector<const ListedRow*> members;
    Finding first = Finding::kOk;
  };
  std::map<std::uint32_t, Group> groups;
  for (const ListedRow& row : listed) {
    if (row.finding.group == 0 || !row.finding.found) continue;
    Group& group = groups[row.finding.group];
    group.members.push_back(&row);
    group.first = std::min(group.first, row.finding.finding);
  }
  for (int f = 0; f < static_cast<int>(Finding::kOk); ++f) {
    const auto finding = static_cast<Finding>(f);
    out << "<section>\n<h2>" << finding_name(finding) << ": " << findings.counts[f]
        << (findings.counts[f] == 1 ? " row" : " rows")
        << "</h2>\n<p><strong>Means:</strong> " << html_text(finding_meaning(finding))
        << ". <strong>What to do:</strong> " << kFindingAdvice[f] << "</p>\n";
    if (finding == Finding::kMalformed || finding == Finding::kNotHwid) {
      std::vector<const ListedRow*> rows_of_finding;
      for (const ListedRow& row : listed) {
        if (row.finding.finding == finding) rows_of_finding.push_back(&row);
      }
      if (!rows_of_finding.empty()) write_rows(rows_of_finding, columns, false, out);
      out << "</section>\n";
      continue;
    }
    for (const auto& [number, group] : groups) {
      if (group.first != finding) continue;
      out << "<details" << (group.members.size() <= kOpenGroupRows ? " open" : "")
          << ">\n<summary>Group " << number << ": " << group.members.size()
          << " rows</summary>\n";
      write_rows(group.members, columns, true, out);
      out << "</details>\n";
    }
    out << "</section>\n";
  }
}

}  // namespace

bool write_audit_html(const AuditReport& report, std::ostream& out) {
  const AuditFindings& findings = report.findings;
  // Only the rows that need attention are kept: a few thousand of a million.
  std::vector<ListedRow> listed;
  std::vector<std::string> fields;
  std::size_t line;
  for (const RowFinding& row : findings.rows) {
    if (!report.next_row(fields, line)) return false;
    if (row.finding == Finding::kOk) continue;
    listed.push_back({line, row, cells_of(report.table, fields, row)});
  }
  const std::vector<std::string> columns = column_names(report.table);
  const std::size_t rows = findings.rows.size();
  const std::size_t machines = findings.distinct_machines;

  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src '"
      << kStyleHash << "'; base-uri 'none'; form-action 'none'\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>Audit of " << html_text(report.input_name) << "</title>\n<style>"
      << kStyle << "</style>\n</head>\n<body>\n<h1>Audit of <code>"
      << html_text(report.input_name) << "</code></h1>\n<p>" << rows
      << (rows == 1 ? " row, " : " rows, ") << machines
      << (machines == 1 ? " distinct machine." : " distinct machines.") << "</p>\n";

  out << "<section>\n<h2>Findings at a glance</h2>\n<table>\n<thead><tr><th "
         "scope=\"col\">Finding</th><th scope=\"col\" class=\"num\">Rows</th><th "
         "scope=\"col\">What it means</th><th scope=\"col\">What to "
         "do</th></tr></thead>\n"
         "<tbody>\n";
  for (int f = 0; f < kFindingCount; ++f) {
    const auto finding = static_cast<Finding>(f);
    out << "<tr><th scope=\"row\">" << finding_name(finding) << "</th><td class=\"num\">"
        << findings.counts[f] << "</td><td>" << html_text(finding_meaning(finding))
        << "</td><td>" << kFindingAdvice[f] << "</td></tr>\n";
  }
  out << "</tbody></table>\n";
  write_chart(findings, out);
  out << "<p>Chance alone would give " << shared_by_chance(machines)
      << " of the pairs of these " << machines
      << (machines == 1 ? " machine" : " machines")
      << " the same identifier (each of 2<sup>32</sup> seeds is as likely as any "
         "other): shared identifiers far above that number were copied, not "
         "drawn.</p>\n</section>\n";

  write_sections(listed, columns, findings, out);
  out << "</body>\n</html>\n";
  return true;
}

}  // namespace hwid
