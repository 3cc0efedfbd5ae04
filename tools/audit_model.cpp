#include "tools/audit_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <utility>

#include "names/code_page.h"

namespace hwid {
namespace {

const char* const kFindingNames[kFindingCount] = {
    "malformed", "not-hwid", "cloned-volume", "shared-identifier", "duplicate", "ok"};
// As the help shows them, '\n' where a line wraps.
const char* const kFindingMeanings[kFindingCount] = {
    "the identifier is not 32 hex digits",
    "no seed gives the identifier: mistyped, or not made\nby hwid.exe",
    ("another row implies the same serial under other names:\na cloned disk image or "
     "virtual machine, or a rename"),
    "another row has the same identifier under other names",
    "another row has the same identifier and names",
    "none of these",
};

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// Where the column named `column_name` (in any case) is in the header:
// nullopt when it is absent; `problem` set when it is there more than once,
// or absent and `required`.
std::optional<std::size_t> find_column(const std::vector<std::string>& header,
                                       std::string_view column_name, bool required,
                                       std::string_view input_name,
                                       std::string& problem) {
  std::optional<std::size_t> column;
  std::size_t matches = 0;
  for (std::size_t k = 0; k < header.size(); ++k) {
    // "code_page " is the column code_page, as a person reading it sees.
    std::string_view name = header[k];
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (lower_case(name) == column_name) {
      column = k;
      ++matches;
    }
  }
  if (matches > 1 || (matches == 0 && required)) {
    problem = std::string(input_name) + ": the header must name the column '" +
              std::string(column_name) + (matches ? "' once" : "'");
  }
  return column;
}

// Union-find over rows, for the groups.
struct Groups {
  std::vector<std::uint32_t> parent;
  explicit Groups(std::size_t rows) : parent(rows) {
    std::iota(parent.begin(), parent.end(), 0u);
  }
  std::uint32_t root(std::uint32_t row) {
    while (parent[row] != row) {
      parent[row] = parent[parent[row]];
      row = parent[row];
    }
    return row;
  }
  void join(std::uint32_t a, std::uint32_t b) { parent[root(a)] = root(b); }
};

// Calls mark(run, other_names, names_of) for each run of `included` rows
// whose keys are equal (neither key_less the other), the run's rows sorted
// by names and then by position, so that rows with equal names lie
// together; other_names says whether the run holds two pairs of names.
// The rows are sorted first as pairs of a 64-bit part of the key
// (part_of(row)) and position, which a million rows sort without a look at
// the rows themselves; only rows whose parts are equal are compared whole.
template <typename Included, typename PartOf, typename KeyLess, typename Mark>
void for_each_run(const AuditTable& table, Included included, PartOf part_of,
                  KeyLess key_less, Mark mark) {
  const auto names_of = [&](std::uint32_t r) {
    const AuditRow& row = table.rows[r];
    return std::make_pair(
        row.user_length,
        std::string_view(table.names)
            .substr(row.names_offset, row.user_length + row.computer_length));
  };
  std::vector<std::pair<std::uint64_t, std::uint32_t>> parts;
  parts.reserve(table.rows.size());
  for (std::uint32_t r = 0; r < table.rows.size(); ++r) {
    if (included(r)) parts.emplace_back(part_of(r), r);
  }
  std::sort(parts.begin(), parts.end());
  std::vector<std::uint32_t> rows;
  for (std::size_t start = 0; start < parts.size();) {
    std::size_t end = start + 1;
    while (end < parts.size() && parts[end].first == parts[start].first) ++end;
    rows.clear();
    for (std::size_t k = start; k < end; ++k) rows.push_back(parts[k].second);
    // Stable: rows with equal keys and names stay in order of position. Most
    // runs are one row, which needs no sorting (and no buffer for it).
    if (rows.size() > 1)
      std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (key_less(a, b)) return true;
        if (key_less(b, a)) return false;
        return names_of(a) < names_of(b);
      });
    for (std::size_t first = 0; first < rows.size();) {
      std::size_t last = first + 1;
      while (last < rows.size() && !key_less(rows[first], rows[last])) ++last;
      const auto run = std::span<const std::uint32_t>(rows).subspan(first, last - first);
      // A row of its own is not looked at: its names lie far from the core.
      const bool other_names =
          run.size() > 1 && names_of(run.front()) != names_of(run.back());
      mark(run, other_names, names_of);
      first = last;
    }
    start = end;
  }
}

// Digests in an order of their own, as two 64-bit words: any order that
// keeps equal digests together serves the runs, and two word compares cost
// less than a call to compare sixteen bytes.
std::uint64_t digest_word(const IdentifierDigest& digest, int n) {
  std::uint64_t word;
  std::memcpy(&word, digest.data() + 8 * n, sizeof word);
  return word;
}
bool digest_less(const IdentifierDigest& a, const IdentifierDigest& b) {
  const std::uint64_t a0 = digest_word(a, 0), b0 = digest_word(b, 0);
  return a0 != b0 ? a0 < b0 : digest_word(a, 1) < digest_word(b, 1);
}

}  // namespace

std::string shared_by_chance(std::size_t machines) {
  const double n = static_cast<double>(machines);
  // Below two machines no pair exists: exactly 0, not the -0 of 0 * -1.
  const double expected = machines < 2 ? 0.0 : n * (n - 1) / 2 / 4294967296.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.3g", expected);
  return text;
}

const char* finding_name(Finding finding) {
  return kFindingNames[static_cast<int>(finding)];
}

std::string finding_meaning(Finding finding) {
  std::string meaning = kFindingMeanings[static_cast<int>(finding)];
  std::replace(meaning.begin(), meaning.end(), '\n', ' ');
  return meaning;
}

std::string_view AuditTable::user(const AuditRow& row) const {
  return std::string_view(names).substr(row.names_offset, row.user_length);
}

std::string_view AuditTable::computer(const AuditRow& row) const {
  return std::string_view(names).substr(row.names_offset + row.user_length,
                                        row.computer_length);
}

const char* finding_meaning_lines(Finding finding) {
  return kFindingMeanings[static_cast<int>(finding)];
}

std::optional<AuditTable> read_audit_table(CsvReader& reader, std::string_view input_name,
                                           std::optional<unsigned> default_code_page,
                                           std::string& problem) {
  const std::string name(input_name);
  AuditTable table;
  if (!reader.read_record(table.header)) {
    problem =
        reader.problem().empty() ? name + " is empty" : name + ", " + reader.problem();
    return std::nullopt;
  }
  // UTF-16 (PowerShell 5's > writes it, with a byte-order mark) puts a
  // zero byte beside every ASCII character.
  const std::string_view first = table.header.front();
  if (first.starts_with("\xFF\xFE") || first.starts_with("\xFE\xFF") ||
      first.find('\0') != std::string_view::npos) {
    problem = name +
              " is UTF-16 text: save it as UTF-8 or ASCII (in PowerShell, "
              "| Out-File -Encoding utf8)";
    return std::nullopt;
  }
  std::size_t columns[3];
  const char* const required_columns[] = {"identifier", "user", "computer"};
  for (int c = 0; c < 3; ++c) {
    const std::optional<std::size_t> column =
        find_column(table.header, required_columns[c], true, input_name, problem);
    if (!problem.empty()) return std::nullopt;
    columns[c] = *column;
  }
  table.identifier_column = columns[0];
  table.user_column = columns[1];
  table.computer_column = columns[2];
  table.code_page_column =
      find_column(table.header, kCodePageColumn, false, input_name, problem);
  if (!problem.empty()) return std::nullopt;

  std::vector<std::string> fields;
  while (reader.read_record(fields)) {
    // Made only for a message: a million rows need none.
    const auto at_line = [&] {
      return name + ", line " + std::to_string(reader.record_line());
    };
    if (fields.size() != table.header.size()) {
      problem = at_line() + ": " + std::to_string(fields.size()) +
                " fields, but the header has " + std::to_string(table.header.size());
      return std::nullopt;
    }
    AuditRow row;
    const std::optional<IdentifierDigest> digest = parse_identifier(fields[columns[0]]);
    row.well_formed = digest.has_value();
    if (digest) row.digest = *digest;
    // The row's own code page, when it gives one, else the table's. A
    // value that is none makes the row malformed, and its names are kept
    // as they are.
    std::optional<unsigned> code_page = default_code_page;
    CodePageOrigin origin = CodePageOrigin::kGiven;
    bool bad_code_page = false;
    // A row its code page makes malformed: noted, and its names kept as
    // they are, while the rest of the table goes on.
    const auto malformed_by_code_page = [&](const std::string& why) {
      bad_code_page = true;
      row.well_formed = false;
      if (table.bad_code_page_rows++ < kMostBadCodePageNotes) {
        table.bad_code_page_notes.push_back(at_line() + ": " + why +
                                            ": the row is malformed");
      }
    };
    if (table.code_page_column && !fields[*table.code_page_column].empty()) {
      const std::string& value = fields[*table.code_page_column];
      code_page = parse_code_page(value);
      origin = CodePageOrigin::kRow;
      if (!code_page) {
        malformed_by_code_page(std::string(kCodePageColumn) + " '" +
                               start_for_message(value) + "' is not one of " +
                               supported_code_pages_text());
      }
    }
    std::string bytes[2];
    for (int n = 0; n < 2; ++n) {
      const std::string& given = fields[columns[1 + n]];
      bool taken_as_utf8 = false;
      std::string why;
      std::optional<std::string> converted =
          bad_code_page ? std::optional<std::string>(given)
                        : folding_bytes(given, code_page, origin, taken_as_utf8, why);
      if (!converted) {
        malformed_by_code_page(why);
        converted = given;
      }
      if (taken_as_utf8 && !bad_code_page) ++table.non_ascii_names;
      bytes[n] = std::move(*converted);
    }
    row.names_offset = table.names.size();
    row.user_length = static_cast<std::uint32_t>(bytes[0].size());
    row.computer_length = static_cast<std::uint32_t>(bytes[1].size());
    table.names += bytes[0];
    table.names += bytes[1];
    table.rows.push_back(row);
  }
  if (!reader.problem().empty()) {
    problem = name + ", " + reader.problem();
    return std::nullopt;
  }
  return table;
}

AuditFindings classify_rows(const AuditTable& table,
                            std::span<const std::optional<std::int32_t>> seeds) {
  const std::vector<AuditRow>& rows = table.rows;
  AuditFindings findings;
  findings.rows.resize(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    RowFinding& row = findings.rows[r];
    if (!rows[r].well_formed) {
      row.finding = Finding::kMalformed;
    } else if (!seeds[r]) {
      row.finding = Finding::kNotHwid;
    } else {
      row.found = true;
      row.seed = *seeds[r];
      row.serial = implied_serial(static_cast<std::uint32_t>(row.seed),
                                  table.user(rows[r]), table.computer(rows[r]));
    }
  }

  // Rows with equal keys lie together in a run; a run with two different
  // pairs of names marks all its rows.
  Groups groups(rows.size());
  std::vector<bool> cloned(rows.size()), shared(rows.size()), duplicate(rows.size());
  for_each_run(
      table, [&](std::uint32_t r) { return findings.rows[r].found; },
      [&](std::uint32_t r) { return findings.rows[r].serial; },
      [&](std::uint32_t a, std::uint32_t b) {
        return findings.rows[a].serial < findings.rows[b].serial;
      },
      [&](std::span<const std::uint32_t> run, bool other_names, auto) {
        for (const std::uint32_t r : run) {
          cloned[r] = other_names;
          groups.join(r, run.front());
        }
      });
  for_each_run(
      table, [&](std::uint32_t r) { return rows[r].well_formed; },
      [&](std::uint32_t r) { return digest_word(rows[r].digest, 0); },
      [&](std::uint32_t a, std::uint32_t b) {
        return digest_less(rows[a].digest, rows[b].digest);
      },
      [&](std::span<const std::uint32_t> run, bool other_names, auto names_of) {
        for (std::size_t k = 0; k < run.size(); ++k) {
          const std::uint32_t r = run[k];
          shared[r] = other_names;
          groups.join(r, run.front());
          const bool same_as_previous = k > 0 && names_of(r) == names_of(run[k - 1]);
          const bool same_as_next =
              k + 1 < run.size() && names_of(r) == names_of(run[k + 1]);
          duplicate[r] = same_as_previous || same_as_next;
          if (!same_as_previous) ++findings.distinct_machines;
        }
      });

  // Findings, and group numbers in order of first appearance.
  std::vector<std::uint32_t> group_size(rows.size()), group_number(rows.size());
  for (std::uint32_t r = 0; r < rows.size(); ++r) ++group_size[groups.root(r)];
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    RowFinding& row = findings.rows[r];
    if (row.found) {
      row.finding = cloned[r]      ? Finding::kClonedVolume
                    : shared[r]    ? Finding::kSharedIdentifier
                    : duplicate[r] ? Finding::kDuplicate
                                   : Finding::kOk;
    }
    ++findings.counts[static_cast<int>(row.finding)];
    const std::uint32_t root = groups.root(r);
    if (group_size[root] < 2) continue;
    if (group_number[root] == 0) group_number[root] = ++findings.groups;
    row.group = group_number[root];
  }
  return findings;
}

}  // namespace hwid
