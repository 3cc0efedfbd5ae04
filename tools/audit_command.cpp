#include "tools/audit_command.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

#include "tools/audit_format.h"
#include "tools/code_page.h"
#include "tools/system.h"

namespace hwid {
namespace {

constexpr const char kAuditHelpIntro[] =
    "\n"
    "Audits a table of activations: a CSV file (or - for standard input) whose\n"
    "header names the columns identifier, user and computer, in any order and\n"
    "case; other columns are passed through. Every identifier is recovered in\n"
    "one search, and each row is printed, in order, with four more columns:\n"
    "seed, serial (the volume serial number of C: that the row's names imply,\n"
    "as vol prints it), finding and group. The finding is the first of:\n"
    "\n";

constexpr const char kAuditHelpOptions[] =
    "\n"
    "Rows that share an implied serial or an identifier form a group, numbered\n"
    "in order of first appearance; other rows have an empty group.\n"
    "\n"
    "  --code-page CP      the ANSI code page of the Windows machines, whose\n"
    "                      bytes for the names fold (see machine-id --help)\n"
    "  --format FORMAT     csv (the default), jsonl (one JSON object a line) or\n"
    "                      html (one self-contained page of what needs attention)\n"
    "  --threads N         search threads, 1 to 1024 (default: one per core)\n"
    "\n"
    "A summary goes to standard error. Exit status: 0 every row ok, 1 some other\n"
    "finding, 2 usage error or unreadable input, 3 the output could not be\n"
    "written.\n";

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
constexpr std::size_t kMeaningColumn = 22;

std::string audit_help() {
  std::string help = usage_lines(kAuditSynopsis) + kAuditHelpIntro;
  for (int f = 0; f < kFindingCount; ++f) {
    std::string line = std::string("  ") + kFindingNames[f];
    line.resize(kMeaningColumn, ' ');
    for (const char* ch = kFindingMeanings[f]; *ch; ++ch) {
      line += *ch;
      if (*ch == '\n') line.append(kMeaningColumn, ' ');
    }
    help += line + '\n';
  }
  return help + kAuditHelpOptions;
}

int usage_error(std::string_view problem, std::ostream& err) {
  return usage_error(kAuditSynopsis, problem, err);
}

// A table that cannot be audited: the problem alone, without the usage.
int input_error(std::string_view problem, std::ostream& err) {
  err << kAuditSynopsis.name << ": " << problem << '\n';
  return kToolUsageError;
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// Where the identifier, user and computer columns are; false, with
// `problem` set, unless the header names each exactly once.
bool find_columns(const std::vector<std::string>& header, std::string_view input_name,
                  std::size_t (&columns)[3], std::string& problem) {
  const char* const column_names[] = {"identifier", "user", "computer"};
  for (int c = 0; c < 3; ++c) {
    std::size_t matches = 0;
    for (std::size_t k = 0; k < header.size(); ++k) {
      if (lower_case(header[k]) == column_names[c]) {
        columns[c] = k;
        ++matches;
      }
    }
    if (matches != 1) {
      problem = std::string(input_name) + ": the header must name the column '" +
                column_names[c] + (matches ? "' once" : "'");
      return false;
    }
  }
  return true;
}

// Standard input, kept in a temporary file to be read twice.
FilePointer spool_input(std::FILE* input, std::string& problem) {
  FilePointer file = open_temporary_file();
  if (!file) {
    problem = "cannot make a temporary file for standard input: give the FILE";
    return nullptr;
  }
  char chunk[1 << 16];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, input)) > 0;) {
    if (std::fwrite(chunk, 1, n, file.get()) != n) {
      problem = "cannot keep standard input in a temporary file";
      return nullptr;
    }
  }
  std::rewind(file.get());
  return file;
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

// Calls mark(run) for each run of `included` rows whose keys are equal, the
// run's rows sorted by names and then by position, so that rows with equal
// names lie together.
template <typename Included, typename KeyLess, typename Mark>
void for_each_run(const AuditTable& table, Included included, KeyLess key_less,
                  Mark mark) {
  const auto names_of = [&](std::uint32_t r) {
    const AuditRow& row = table.rows[r];
    return std::make_pair(row.user_length, std::string_view(table.names).substr(
                                               row.names_offset,
                                               row.user_length + row.computer_length));
  };
  std::vector<std::uint32_t> order;
  for (std::uint32_t r = 0; r < table.rows.size(); ++r) {
    if (included(r)) order.push_back(r);
  }
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (key_less(a, b)) return true;
    if (key_less(b, a)) return false;
    return std::make_pair(names_of(a), a) < std::make_pair(names_of(b), b);
  });
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (end < order.size() && !key_less(order[start], order[end])) ++end;
    mark(std::span(order).subspan(start, end - start), names_of);
    start = end;
  }
}

// The summary on `err`: how many of each, and how many shared identifiers
// chance alone would give a fleet of this size.
void write_summary(const AuditFindings& findings, std::ostream& err) {
  const std::size_t rows = findings.rows.size();
  err << kAuditSynopsis.name << ": " << rows << (rows == 1 ? " row" : " rows") << ':';
  for (int f = 0; f < kFindingCount; ++f) {
    err << (f ? ", " : " ") << findings.counts[f] << ' ' << kFindingNames[f];
  }
  const std::size_t machines = findings.distinct_machines;
  err << '\n'
      << kAuditSynopsis.name << ": " << machines
      << (machines == 1 ? " distinct machine" : " distinct machines")
      << "; identifiers shared by chance alone, expected: " << shared_by_chance(machines)
      << '\n';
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

AuditOptions parse_audit_options(Arguments args, std::string& problem) {
  AuditOptions options;
  const ValueOption values[] = {{"--code-page", &options.code_page},
                                {"--format", &options.format},
                                {"--threads", &options.threads}};
  problem = parse_arguments(args, {}, values, &options.operands, options.help);
  if (problem.empty() && !options.help && options.operands.size() != 1) {
    problem = "give one FILE, or - for standard input";
  }
  return options;
}

std::optional<AuditTable> read_audit_table(CsvReader& reader, std::string_view input_name,
                                           std::optional<unsigned> code_page,
                                           std::string& problem) {
  const std::string name(input_name);
  AuditTable table;
  if (!reader.read_record(table.header)) {
    problem = reader.problem().empty() ? name + " is empty" : name + ", " + reader.problem();
    return std::nullopt;
  }
  std::size_t columns[3];
  if (!find_columns(table.header, input_name, columns, problem)) return std::nullopt;
  table.identifier_column = columns[0];
  table.user_column = columns[1];
  table.computer_column = columns[2];

  std::vector<std::string> fields;
  while (reader.read_record(fields)) {
    const std::string at_line = name + ", line " + std::to_string(reader.record_line());
    if (fields.size() != table.header.size()) {
      problem = at_line + ": " + std::to_string(fields.size()) +
                " fields, but the header has " + std::to_string(table.header.size());
      return std::nullopt;
    }
    AuditRow row;
    const std::optional<IdentifierDigest> digest = parse_identifier(fields[columns[0]]);
    row.well_formed = digest.has_value();
    if (digest) row.digest = *digest;
    std::string bytes[2];
    for (int n = 0; n < 2; ++n) {
      const std::string& text = fields[columns[1 + n]];
      if (code_page) {
        std::optional<std::string> converted = name_in_code_page(text, *code_page, problem);
        if (!converted) {
          problem = at_line + ": " + problem;
          return std::nullopt;
        }
        bytes[n] = std::move(*converted);
      } else {
        if (has_non_ascii_utf8(text)) ++table.non_ascii_names;
        bytes[n] = text;
      }
    }
    row.names_offset = static_cast<std::uint32_t>(table.names.size());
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
      [&](std::uint32_t a, std::uint32_t b) {
        return findings.rows[a].serial < findings.rows[b].serial;
      },
      [&](std::span<const std::uint32_t> run, auto names_of) {
        const bool other_names = names_of(run.front()) != names_of(run.back());
        for (const std::uint32_t r : run) {
          cloned[r] = other_names;
          groups.join(r, run.front());
        }
      });
  for_each_run(
      table, [&](std::uint32_t r) { return rows[r].well_formed; },
      [&](std::uint32_t a, std::uint32_t b) { return rows[a].digest < rows[b].digest; },
      [&](std::span<const std::uint32_t> run, auto names_of) {
        const bool other_names = names_of(run.front()) != names_of(run.back());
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

int run_audit_command(Arguments args, std::ostream& out, std::ostream& err,
                      const CommandEnvironment& environment) {
  std::string problem;
  const AuditOptions options = parse_audit_options(args, problem);
  if (!problem.empty()) return usage_error(problem, err);
  if (options.help) {
    out << audit_help();
    return kToolSuccess;
  }
  std::optional<unsigned> code_page;
  if (!read_code_page_option(options.code_page, code_page, problem))
    return usage_error(problem, err);
  const AuditFormat* format = find_audit_format(options.format.value_or("csv"));
  if (!format) {
    return usage_error("invalid format '" + *options.format + "': expected " +
                           audit_format_names(),
                       err);
  }
  unsigned threads = 0;
  if (!read_threads_option(options.threads, threads, problem))
    return usage_error(problem, err);

  const bool from_input = options.operands[0] == "-";
  const std::string input_name = from_input ? "standard input" : options.operands[0];
  // The table is read twice, so standard input is kept in a temporary file.
  const FilePointer file = from_input ? spool_input(environment.input, problem)
                                      : open_input_file(input_name, problem);
  if (!file) return input_error(problem, err);

  CsvReader reader(file.get());
  const std::optional<AuditTable> table =
      read_audit_table(reader, input_name, code_page, problem);
  if (!table) return input_error(problem, err);
  if (table->non_ascii_names > 0) {
    const std::size_t count = table->non_ascii_names;
    err << kAuditSynopsis.name << ": warning: "
        << missing_code_page_warning(std::to_string(count) +
                                     (count == 1 ? " name has" : " names have"))
        << '\n';
  }

  // One search for every well-formed identifier.
  std::vector<IdentifierDigest> targets;
  for (const AuditRow& row : table->rows) {
    if (row.well_formed) targets.push_back(row.digest);
  }
  const std::vector<std::optional<std::int32_t>> found =
      search_seeds(targets, threads, environment, err);
  std::vector<std::optional<std::int32_t>> seeds(table->rows.size());
  for (std::size_t r = 0, t = 0; r < seeds.size(); ++r) {
    if (table->rows[r].well_formed) seeds[r] = found[t++];
  }
  const AuditFindings findings = classify_rows(*table, seeds);

  // The second reading: every row as it came, to the writer.
  reader.rewind();
  std::vector<std::string> fields_read_again;
  reader.read_record(fields_read_again);  // the header, kept from the first reading
  const AuditReport report{
      input_name, *table, findings, [&](std::vector<std::string>& fields, std::size_t& line) {
        if (!reader.read_record(fields) || fields.size() != table->header.size())
          return false;
        line = reader.record_line();
        return true;
      }};
  if (!format->write(report, out)) {
    return input_error(input_name + " changed while it was audited", err);
  }
  write_summary(findings, err);
  return findings.counts[static_cast<int>(Finding::kOk)] == findings.rows.size()
             ? kToolSuccess
             : kToolNotFound;
}

}  // namespace hwid
