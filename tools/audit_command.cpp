#include "tools/audit_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/audit_format.h"
#include "tools/audit_model.h"
#include "tools/csv.h"
#include "tools/search_progress.h"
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

constexpr const char kAuditHelpCodePages[] =
    "\n"
    "An optional column code_page gives a row's ANSI code page, as --code-page\n"
    "does for the whole table; where it is empty, --code-page holds, or without\n"
    "it the names' UTF-8 bytes. A value that is not a code page machine-id\n"
    "takes, or a name the row's code page cannot give, makes its row\n"
    "malformed, and the rest of the table goes on.\n"
    "\n"
    "The table is read once from FILE, which may be a pipe, and kept in a\n"
    "temporary file (in TMPDIR; on Windows, in TMP, else TEMP) while it is\n"
    "audited. What is not a table (a wrong header, a line over 1 MiB, UTF-16)\n"
    "is refused at its first fault, before it is kept whole.\n";

constexpr const char kAuditHelpGroups[] =
    "\n"
    "Rows that share an implied serial or an identifier form a group, numbered\n"
    "in order of first appearance; other rows have an empty group.\n";

constexpr const char kAuditHelpOptions[] =
    "  --code-page CP      the ANSI code page of the Windows machines, whose\n"
    "                      bytes for the names fold (see machine-id --help)\n";

constexpr const char kAuditHelpStatus[] =
    "  --threads N         search threads, 1 to 1024 (default: one per core)\n"
    "\n"
    "A summary goes to standard error. Exit status: 0 every row ok, 1 some other\n"
    "finding, 2 usage error or unreadable input, 3 the output could not be\n"
    "written.\n";

constexpr std::size_t kMeaningColumn = 22;

// The help, its lists (findings, formats) from their tables.
std::string audit_help() {
  std::string help = usage_lines(audit_synopsis()) + kAuditHelpIntro;
  for (int f = 0; f < kFindingCount; ++f) {
    std::string line = std::string("  ") + finding_name(static_cast<Finding>(f));
    line.resize(kMeaningColumn, ' ');
    for (const char* ch = finding_meaning_lines(static_cast<Finding>(f)); *ch; ++ch) {
      line += *ch;
      if (*ch == '\n') line.append(kMeaningColumn, ' ');
    }
    help += line + '\n';
  }
  help += std::string(kAuditHelpGroups) + kAuditHelpCodePages + '\n' + kAuditHelpOptions;
  std::string formats;
  for (const AuditFormat& format : audit_formats()) {
    if (!formats.empty()) formats += &format == &audit_formats().back() ? " or " : ", ";
    formats += std::string(format.name) + " (" + std::string(format.description) + ')';
  }
  help += option_help_lines("--format FORMAT", formats, kMeaningColumn);
  return help + kAuditHelpStatus;
}

int usage_error(std::string_view problem, std::ostream& err) {
  return usage_error(audit_synopsis(), problem, err);
}

// A table that cannot be audited: the problem alone, without the usage.
int input_error(std::string_view problem, std::ostream& err) {
  err << kAuditName << ": " << problem << '\n';
  return kToolUsageError;
}

// The summary on `err`: how many of each, and how many shared identifiers
// chance alone would give a fleet of this size.
void write_summary(const AuditFindings& findings, std::ostream& err) {
  const std::size_t rows = findings.rows.size();
  err << kAuditName << ": " << rows << (rows == 1 ? " row" : " rows") << ':';
  for (int f = 0; f < kFindingCount; ++f) {
    err << (f ? ", " : " ") << findings.counts[f] << ' '
        << finding_name(static_cast<Finding>(f));
  }
  const std::size_t machines = findings.distinct_machines;
  err << '\n'
      << kAuditName << ": " << machines
      << (machines == 1 ? " distinct machine" : " distinct machines")
      << "; identifiers shared by chance alone, expected: " << shared_by_chance(machines)
      << '\n';
}

}  // namespace

const CommandSynopsis& audit_synopsis() {
  static const std::string arguments =
      "[--code-page CP] [--format " + audit_format_names() + "] [--threads N]\nFILE|-";
  static const CommandSynopsis synopsis{kAuditName, arguments};
  return synopsis;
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
    return usage_error(
        "invalid format '" + *options.format + "': expected " + audit_format_names(),
        err);
  }
  unsigned threads = 0;
  if (!read_threads_option(options.threads, threads, problem))
    return usage_error(problem, err);

  const bool from_input = options.operands[0] == "-";
  const std::string input_name = from_input ? "standard input" : options.operands[0];
  FilePointer source;
  if (!from_input) {
    source = open_input_file(input_name, "a CSV file", problem);
    if (!source) return input_error(problem, err);
  }
  // The table is read twice: once for the search and once for the writer.
  // A pipe cannot be read again, and a file that changed between the two
  // readings would be audited half as it was and half as it is; so the
  // first reading keeps a temporary copy, which the second reads. That
  // reading checks the table as it copies: the first fault stops it, and
  // the copy goes when it is closed.
  const FilePointer copy = open_temporary_file(problem);
  if (!copy) {
    return input_error("cannot keep " + input_name + " in a temporary file: " + problem,
                       err);
  }
  CsvReader first_reading(from_input ? environment.input : source.get(), copy.get());
  const std::optional<AuditTable> table =
      read_audit_table(first_reading, input_name, code_page, problem);
  if (!table) return input_error(problem, err);
  source.reset();
  if (std::fflush(copy.get()) != 0) {
    return input_error(
        "cannot keep " + input_name + " in a temporary file: " + std::strerror(errno),
        err);
  }
  for (const std::string& note : table->bad_code_page_notes) {
    err << kAuditName << ": " << note << '\n';
  }
  if (table->bad_code_page_rows > table->bad_code_page_notes.size()) {
    err << kAuditName << ": "
        << table->bad_code_page_rows - table->bad_code_page_notes.size()
        << " more rows whose code_page is none of those\n";
  }
  if (table->non_ascii_names > 0) {
    const std::size_t count = table->non_ascii_names;
    err << kAuditName << ": warning: "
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

  // The second reading, of the copy: every row as it came, to the writer.
  CsvReader reader(copy.get());
  reader.rewind();
  std::vector<std::string> fields_read_again;
  reader.read_record(fields_read_again);  // the header, kept from the first reading
  const AuditReport report{
      input_name, *table, findings,
      [&](std::vector<std::string>& fields, std::size_t& line) {
        if (!reader.read_record(fields) || fields.size() != table->header.size())
          return false;
        line = reader.record_line();
        return true;
      }};
  if (!format->write(report, out)) {
    // The output has begun: it is cut short, and the status says so.
    return input_error(
        "the temporary copy of " + input_name + " could not be read again" +
            (reader.problem().empty() ? "" : " (" + reader.problem() + ")") +
            ": the output above is incomplete",
        err);
  }
  write_summary(findings, err);
  return findings.counts[static_cast<int>(Finding::kOk)] == findings.rows.size()
             ? kToolSuccess
             : kToolNotFoundOrFinding;
}

}  // namespace hwid
