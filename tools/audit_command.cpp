#include "tools/audit_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "identifier/machine_id.h"
#include "tools/code_page.h"
#include "tools/csv.h"
#include "tools/machine_id_tool.h"

namespace hwid {
namespace {

constexpr const char kAuditUsage[] =
    "usage: machine-id audit [--code-page CP] [--format csv|jsonl] [--threads N] FILE|-\n"
    "\n"
    "Audits a table of activations: a CSV file (or - for standard input) whose\n"
    "header names the columns identifier, user and computer, in any order and\n"
    "case; other columns are passed through. Every identifier is recovered in\n"
    "one search, and each row is printed, in order, with four more columns:\n"
    "seed, serial (the volume serial number of C: that the row's names imply,\n"
    "as vol prints it), finding and group. The finding is the first of:\n"
    "\n"
    "  malformed           the identifier is not 32 hex digits\n"
    "  not-hwid            no seed gives the identifier: mistyped, or not made\n"
    "                      by hwid.exe\n"
    "  cloned-volume       another row implies the same serial under other names:\n"
    "                      a cloned disk image or virtual machine, or a rename\n"
    "  shared-identifier   another row has the same identifier under other names\n"
    "  duplicate           another row has the same identifier and names\n"
    "  ok                  none of these\n"
    "\n"
    "Rows that share an implied serial or an identifier form a group, numbered\n"
    "in order of first appearance; other rows have an empty group.\n"
    "\n"
    "  --code-page CP      the ANSI code page of the Windows machines, whose\n"
    "                      bytes for the names fold (see machine-id --help)\n"
    "  --format csv|jsonl  CSV (the default), or one JSON object a line\n"
    "  --threads N         search threads, 1 to 1024 (default: one per core)\n"
    "\n"
    "A summary goes to standard error. Exit status: 0 every row ok, 1 some other\n"
    "finding, 2 usage error or unreadable input, 3 the output could not be\n"
    "written.\n";

const char* const kFindingNames[] = {"malformed",         "not-hwid",  "cloned-volume",
                                     "shared-identifier", "duplicate", "ok"};
enum Finding { kMalformed, kNotHwid, kClonedVolume, kSharedIdentifier, kDuplicate, kOk };
constexpr int kFindingCount = 6;

// What the audit keeps of a row between its two readings: a few bytes and
// the names, which live in one shared string.
struct AuditRow {
  IdentifierDigest digest{};
  std::uint32_t names_offset = 0;  // user then computer bytes, in the names store
  std::uint32_t user_length = 0;
  std::uint32_t computer_length = 0;
  std::uint32_t target = 0;  // index of the digest among the search targets
  bool well_formed = false;
  bool found = false;
  std::uint32_t seed = 0;    // when found
  std::uint32_t serial = 0;  // implied, when found
  Finding finding = kOk;
  std::uint32_t group = 0;  // 0: none
};

int audit_usage_error(const std::string& problem, std::ostream& err) {
  err << "machine-id audit: " << problem << "\n\n" << kAuditUsage;
  return kToolUsageError;
}

int input_error(const std::string& problem, std::ostream& err) {
  err << "machine-id audit: " << problem << '\n';
  return kToolUsageError;
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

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

// Union-find over rows, for the groups.
std::uint32_t group_root(std::vector<std::uint32_t>& parent, std::uint32_t row) {
  while (parent[row] != row) {
    parent[row] = parent[parent[row]];
    row = parent[row];
  }
  return row;
}

}  // namespace

int run_audit_command(int argc, const char* const* argv, std::FILE* in, std::ostream& out,
                      std::ostream& err, const RecoverEnvironment& environment) {
  std::optional<std::string> code_page_text, format_text, threads_text;
  const ValueOption value_options[] = {{"--code-page", &code_page_text},
                                       {"--format", &format_text},
                                       {"--threads", &threads_text}};
  std::vector<std::string_view> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      out << kAuditUsage;
      return kToolSuccess;
    }
    if (arg == "-" || arg.substr(0, 2) != "--") {
      inputs.push_back(arg);
      continue;
    }
    const std::optional<std::string> problem =
        take_value_option(value_options, argc, argv, i);
    if (!problem)
      return audit_usage_error("unknown option '" + std::string(arg) + "'", err);
    if (!problem->empty()) return audit_usage_error(*problem, err);
  }
  if (inputs.size() != 1)
    return audit_usage_error("give one FILE, or - for standard input", err);
  std::optional<unsigned> code_page;
  if (code_page_text) {
    code_page = parse_code_page(*code_page_text);
    if (!code_page) return audit_usage_error(invalid_code_page(*code_page_text), err);
  }
  const bool jsonl = format_text && *format_text == "jsonl";
  if (format_text && !jsonl && *format_text != "csv") {
    return audit_usage_error(
        "invalid format '" + *format_text + "': expected csv or jsonl", err);
  }
  SearchOptions options;
  options.range = environment.range;
  if (threads_text) {
    const std::optional<unsigned> threads = parse_threads(*threads_text);
    if (!threads) {
      return audit_usage_error(invalid_thread_count(*threads_text), err);
    }
    options.threads = *threads;
  }

  // The table is read twice, so standard input is kept in a temporary file.
  const std::string input_name =
      inputs[0] == "-" ? "standard input" : std::string(inputs[0]);
  std::FILE* file = nullptr;
  if (inputs[0] == "-") {
    file = std::tmpfile();
    if (!file)
      return input_error("cannot make a temporary file for standard input: give the FILE",
                         err);
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
      if (std::fwrite(chunk, 1, n, file) != n) {
        std::fclose(file);
        return input_error("cannot keep standard input in a temporary file", err);
      }
    }
  } else {
    file = std::fopen(input_name.c_str(), "rb");
    if (!file)
      return input_error("cannot read '" + input_name + "': " + std::strerror(errno),
                         err);
  }
  struct Closer {
    std::FILE* file;
    ~Closer() { std::fclose(file); }
  } closer{file};

  // First reading: the header, then what each row needs for the audit.
  std::rewind(file);
  auto reader = std::make_unique<CsvReader>();
  reader->file = file;
  std::vector<std::string> header, fields;
  if (!read_csv_record(*reader, header)) {
    return input_error(reader->problem.empty() ? input_name + " is empty"
                                               : input_name + ", " + reader->problem,
                       err);
  }
  const char* const column_names[] = {"identifier", "user", "computer"};
  std::size_t columns[3];
  for (int c = 0; c < 3; ++c) {
    std::size_t matches = 0;
    for (std::size_t k = 0; k < header.size(); ++k) {
      if (lower_case(header[k]) == column_names[c]) {
        columns[c] = k;
        ++matches;
      }
    }
    if (matches != 1) {
      return audit_usage_error(input_name + ": the header must name the column '" +
                                   column_names[c] + (matches ? "' once" : "'"),
                               err);
    }
  }

  std::vector<AuditRow> rows;
  std::string names;  // every row's user and computer bytes, one after another
  std::size_t non_ascii_names = 0;
  std::string problem;
  while (read_csv_record(*reader, fields)) {
    if (fields.size() != header.size()) {
      return input_error(input_name + ", line " + std::to_string(reader->record_line) +
                             ": " + std::to_string(fields.size()) +
                             " fields, but the header has " +
                             std::to_string(header.size()),
                         err);
    }
    AuditRow row;
    const std::optional<IdentifierDigest> digest = parse_identifier(fields[columns[0]]);
    row.well_formed = digest.has_value();
    if (digest) row.digest = *digest;
    std::string bytes[2];
    for (int n = 0; n < 2; ++n) {
      const std::string& name = fields[columns[1 + n]];
      if (code_page) {
        const std::optional<std::string> converted =
            name_in_code_page(name, *code_page, problem, NameSource::kUtf8Text);
        if (!converted) {
          return input_error(input_name + ", line " +
                                 std::to_string(reader->record_line) + ": " + problem,
                             err);
        }
        bytes[n] = *converted;
      } else {
        if (has_non_ascii_utf8(name)) ++non_ascii_names;
        bytes[n] = name;
      }
    }
    row.names_offset = static_cast<std::uint32_t>(names.size());
    row.user_length = static_cast<std::uint32_t>(bytes[0].size());
    row.computer_length = static_cast<std::uint32_t>(bytes[1].size());
    names += bytes[0];
    names += bytes[1];
    rows.push_back(row);
  }
  if (!reader->problem.empty())
    return input_error(input_name + ", " + reader->problem, err);
  if (non_ascii_names > 0) {
    err << "machine-id audit: warning: "
        << missing_code_page_warning(std::to_string(non_ascii_names) +
                                     (non_ascii_names == 1 ? " name has" : " names have"))
        << '\n';
  }

  // One search for every distinct identifier.
  std::vector<IdentifierDigest> targets;
  for (const AuditRow& row : rows) {
    if (row.well_formed) targets.push_back(row.digest);
  }
  std::sort(targets.begin(), targets.end());
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  for (AuditRow& row : rows) {
    if (!row.well_formed) continue;
    row.target = static_cast<std::uint32_t>(
        std::lower_bound(targets.begin(), targets.end(), row.digest) - targets.begin());
  }
  std::optional<ProgressBar> bar;
  if (environment.show_progress) {
    bar.emplace(err);
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
      bar->show(done, total);
    };
  }
  const std::vector<std::optional<std::int32_t>> seeds =
      targets.empty() ? std::vector<std::optional<std::int32_t>>()
                      : recover_seeds(targets, options);
  if (bar) bar->erase();
  for (AuditRow& row : rows) {
    if (!row.well_formed) {
      row.finding = kMalformed;
    } else if (!seeds[row.target]) {
      row.finding = kNotHwid;
    } else {
      row.found = true;
      row.seed = static_cast<std::uint32_t>(*seeds[row.target]);
      const std::string_view row_names = std::string_view(names).substr(
          row.names_offset, row.user_length + row.computer_length);
      row.serial = implied_serial(row.seed, row_names.substr(0, row.user_length),
                                  row_names.substr(row.user_length));
    }
  }

  // Rows are compared through sorted indices: rows with equal keys lie
  // together, and a run with two different pairs of names marks all its rows.
  const auto names_of = [&](const AuditRow& row) {
    return std::string_view(names).substr(row.names_offset,
                                          row.user_length + row.computer_length);
  };
  const auto same_names = [&](const AuditRow& a, const AuditRow& b) {
    return a.user_length == b.user_length && names_of(a) == names_of(b);
  };
  const auto names_less = [&](const AuditRow& a, const AuditRow& b) {
    if (a.user_length != b.user_length) return a.user_length < b.user_length;
    return names_of(a) < names_of(b);
  };
  std::vector<std::uint32_t> parent(rows.size());
  std::iota(parent.begin(), parent.end(), 0u);
  const auto join = [&](std::uint32_t a, std::uint32_t b) {
    parent[group_root(parent, a)] = group_root(parent, b);
  };
  std::vector<bool> cloned(rows.size()), shared(rows.size()), duplicate(rows.size());
  std::size_t distinct_machines = 0;
  std::vector<std::uint32_t> order;
  // for_each_run(INCLUDED, KEY_LESS, MARK): over runs of the included
  // rows whose keys are equal, sorted by key and then by names.
  const auto for_each_run = [&](auto included, auto key_less, auto mark) {
    order.clear();
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
      if (included(rows[r])) order.push_back(r);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (key_less(rows[a], rows[b])) return true;
      if (key_less(rows[b], rows[a])) return false;
      return names_less(rows[a], rows[b]) || (!names_less(rows[b], rows[a]) && a < b);
    });
    for (std::size_t start = 0; start < order.size();) {
      std::size_t end = start + 1;
      while (end < order.size() && !key_less(rows[order[start]], rows[order[end]])) ++end;
      mark(start, end);
      start = end;
    }
  };
  for_each_run([](const AuditRow& row) { return row.found; },
               [](const AuditRow& a, const AuditRow& b) { return a.serial < b.serial; },
               [&](std::size_t start, std::size_t end) {
                 const bool other_names =
                     !same_names(rows[order[start]], rows[order[end - 1]]);
                 for (std::size_t k = start; k < end; ++k) {
                   cloned[order[k]] = other_names;
                   join(order[k], order[start]);
                 }
               });
  for_each_run([](const AuditRow& row) { return row.well_formed; },
               [](const AuditRow& a, const AuditRow& b) { return a.digest < b.digest; },
               [&](std::size_t start, std::size_t end) {
                 const bool other_names =
                     !same_names(rows[order[start]], rows[order[end - 1]]);
                 for (std::size_t k = start; k < end; ++k) {
                   shared[order[k]] = other_names;
                   join(order[k], order[start]);
                   const bool same_as_previous =
                       k > start && same_names(rows[order[k]], rows[order[k - 1]]);
                   const bool same_as_next =
                       k + 1 < end && same_names(rows[order[k]], rows[order[k + 1]]);
                   duplicate[order[k]] = same_as_previous || same_as_next;
                   if (!same_as_previous) ++distinct_machines;
                 }
               });

  // Findings, and group numbers in order of first appearance.
  std::vector<std::uint32_t> group_size(rows.size()), group_number(rows.size());
  for (std::uint32_t r = 0; r < rows.size(); ++r) ++group_size[group_root(parent, r)];
  std::uint32_t groups = 0;
  std::size_t counts[kFindingCount] = {};
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    AuditRow& row = rows[r];
    if (row.found) {
      row.finding = cloned[r]      ? kClonedVolume
                    : shared[r]    ? kSharedIdentifier
                    : duplicate[r] ? kDuplicate
                                   : kOk;
    }
    ++counts[row.finding];
    const std::uint32_t root = group_root(parent, r);
    if (group_size[root] < 2) continue;
    if (group_number[root] == 0) group_number[root] = ++groups;
    row.group = group_number[root];
  }

  // Second reading: every row as it came, with the audit's columns.
  std::rewind(file);
  reader = std::make_unique<CsvReader>();
  reader->file = file;
  read_csv_record(*reader, header);
  const char* const added[] = {"seed", "serial", "finding", "group"};
  if (!jsonl) {
    for (const std::string& name : header) out << csv_field(name) << ',';
    out << "seed,serial,finding,group\n";
  }
  for (const AuditRow& row : rows) {
    if (!read_csv_record(*reader, fields)) {
      return input_error(input_name + " changed while it was audited", err);
    }
    const std::string seed = row.found ? seed_text(row.seed) : "";
    const std::string serial = row.found ? vol_form(row.serial) : "";
    const std::string group = row.group ? std::to_string(row.group) : "";
    const std::string values[] = {seed, serial, kFindingNames[row.finding], group};
    if (jsonl) {
      out << '{';
      for (std::size_t k = 0; k < header.size(); ++k) {
        out << json_string(header[k]) << ':' << json_string(fields[k]) << ',';
      }
      for (int k = 0; k < 4; ++k) {
        out << json_string(added[k]) << ':';
        if (k == 3) {
          out << (row.group ? group : "null");
        } else {
          out << (values[k].empty() ? "null" : json_string(values[k]));
        }
        out << (k < 3 ? "," : "}\n");
      }
    } else {
      for (const std::string& field : fields) out << csv_field(field) << ',';
      out << seed << ',' << serial << ',' << values[2] << ',' << group << '\n';
    }
  }

  // The summary: how many of each, and how many shared identifiers chance
  // alone would give a fleet of this size: n(n-1)/2 pairs, each sharing
  // with probability 2^-32.
  err << "machine-id audit: " << rows.size() << (rows.size() == 1 ? " row" : " rows")
      << ':';
  for (int f = 0; f < kFindingCount; ++f) {
    err << (f ? ", " : " ") << counts[f] << ' ' << kFindingNames[f];
  }
  const double n = static_cast<double>(distinct_machines);
  char expected[64];
  std::snprintf(expected, sizeof expected, "%.3g", n * (n - 1) / 2 / 4294967296.0);
  err << "\nmachine-id audit: " << distinct_machines
      << " distinct machines; identifiers shared by chance alone, expected: " << expected
      << '\n';
  return counts[kOk] == rows.size() ? kToolSuccess : kToolNotFound;
}

}  // namespace hwid
