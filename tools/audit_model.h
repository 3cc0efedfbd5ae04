// What machine-id audit knows of a table: its rows, as the search and the
// classification need them, and each row's finding. The command fills it;
// the writers (audit_format_*.cpp) read it. Nothing here parses options or
// searches.
#ifndef HWID_TOOLS_AUDIT_MODEL_H_
#define HWID_TOOLS_AUDIT_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "identifier/machine_id.h"
#include "tools/csv.h"

namespace hwid {

// What the audit keeps of a row between the table's two readings: a few
// bytes, and its names in the table's shared store.
struct AuditRow {
  IdentifierDigest digest{};
  // The identifier is 32 hex digits, and the row's code page (if any) is
  // one that names can be converted to: a malformed row is never searched.
  bool well_formed = false;
  // User then computer bytes, in AuditTable::names: past 4 GiB in a large
  // table, while one row's names are no longer than a line (kMaxCsvLineLength).
  std::uint64_t names_offset = 0;
  std::uint32_t user_length = 0;
  std::uint32_t computer_length = 0;
};
static_assert(kMaxCsvLineLength <= UINT32_MAX, "a row's names fit its lengths");

// The optional column that gives a row's ANSI code page, as --code-page
// does for the whole table.
inline constexpr char kCodePageColumn[] = "code_page";

struct AuditTable {
  std::vector<std::string> header;
  // Where the identifier, user and computer columns are in the header, and
  // the code page column, when it has one.
  std::size_t identifier_column = 0, user_column = 0, computer_column = 0;
  std::optional<std::size_t> code_page_column;
  std::vector<AuditRow> rows;
  std::string names;  // every row's user and computer bytes, one after another
  // Names with non-ASCII characters in rows that got no code page: taken as
  // their UTF-8 bytes, which Windows did not fold.
  std::size_t non_ascii_names = 0;
  // Rows malformed by their code page (a value that is none, a name it
  // cannot give): how many, and what the first few of them are ("t.csv,
  // line 4: ...").
  std::size_t bad_code_page_rows = 0;
  std::vector<std::string> bad_code_page_notes;

  std::string_view user(const AuditRow& row) const;
  std::string_view computer(const AuditRow& row) const;
};
inline constexpr std::size_t kMostBadCodePageNotes = 10;

// The first reading: the header and what each row needs, with the names as
// the bytes of the row's code page (its code_page value, else
// `default_code_page`, else none). nullopt, with `problem` set (naming
// `input_name` and the line), when the table cannot be audited.
std::optional<AuditTable> read_audit_table(CsvReader& reader, std::string_view input_name,
                                           std::optional<unsigned> default_code_page,
                                           std::string& problem);

// Findings in precedence order: a row gets the first that holds.
enum class Finding {
  kMalformed,
  kNotHwid,
  kClonedVolume,
  kSharedIdentifier,
  kDuplicate,
  kOk
};
inline constexpr int kFindingCount = 6;
const char* finding_name(Finding finding);
// What a finding means, on one line; and as audit --help shows it, with
// '\n' where a line wraps.
std::string finding_meaning(Finding finding);
const char* finding_meaning_lines(Finding finding);

struct RowFinding {
  Finding finding = Finding::kOk;
  std::uint32_t group = 0;   // 1, 2... in order of first appearance; 0: none
  bool found = false;        // a seed gives the identifier
  std::int32_t seed = 0;     // when found
  std::uint32_t serial = 0;  // implied by the seed and names, when found
};

struct AuditFindings {
  std::vector<RowFinding> rows;  // one a table row, in order
  std::size_t counts[kFindingCount] = {};
  std::size_t distinct_machines = 0;  // distinct pairs of identifier and names
  std::uint32_t groups = 0;
};

// How many identifiers chance alone would share among `machines` distinct
// machines, as the audit shows it ("%.3g"): n(n-1)/2 pairs, each sharing
// with probability 2^-32.
std::string shared_by_chance(std::size_t machines);

// Classifies every row, from its identifier's seed (`seeds`, one a row;
// nullopt for a malformed row or an identifier no seed gives).
AuditFindings classify_rows(const AuditTable& table,
                            std::span<const std::optional<std::int32_t>> seeds);

}  // namespace hwid

#endif  // HWID_TOOLS_AUDIT_MODEL_H_
