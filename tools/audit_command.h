// machine-id audit: a vendor's table of activations in, each row with the
// seed and implied volume serial behind its identifier, and what the whole
// table says about it: cloned volumes, identifiers shared by two machines,
// machines registered twice, identifiers hwid.exe never made. In stages:
// options, the table's reading, one search, classification, a writer.
#ifndef HWID_TOOLS_AUDIT_COMMAND_H_
#define HWID_TOOLS_AUDIT_COMMAND_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "identifier/machine_id.h"
#include "tools/command_line.h"
#include "tools/csv.h"

namespace hwid {

inline constexpr CommandSynopsis kAuditSynopsis{
    "machine-id audit",
    "[--code-page CP] [--format csv|jsonl|html] [--threads N]\nFILE|-"};

struct AuditOptions {
  std::optional<std::string> code_page, format, threads;
  std::vector<std::string> operands;  // the FILE, or "-"
  bool help = false;
};

// The options in `args`; `problem` is set, for a usage error, when they are
// not valid. Values are checked by run.
AuditOptions parse_audit_options(Arguments args, std::string& problem);

// What the audit keeps of a row between the table's two readings: a few
// bytes, and its names in the table's shared store.
struct AuditRow {
  IdentifierDigest digest{};
  bool well_formed = false;        // the identifier is 32 hex digits
  std::uint32_t names_offset = 0;  // user then computer bytes, in AuditTable::names
  std::uint32_t user_length = 0;
  std::uint32_t computer_length = 0;
};

struct AuditTable {
  std::vector<std::string> header;
  // Where the identifier, user and computer columns are in the header.
  std::size_t identifier_column = 0, user_column = 0, computer_column = 0;
  std::vector<AuditRow> rows;
  std::string names;  // every row's user and computer bytes, one after another
  std::size_t non_ascii_names = 0;  // taken as UTF-8 bytes, without a code page

  std::string_view user(const AuditRow& row) const;
  std::string_view computer(const AuditRow& row) const;
};

// The first reading: the header and what each row needs, with the names as
// the bytes of `code_page` when given. nullopt, with `problem` set (naming
// `input_name` and the line), when the table cannot be audited.
std::optional<AuditTable> read_audit_table(CsvReader& reader, std::string_view input_name,
                                           std::optional<unsigned> code_page,
                                           std::string& problem);

// Findings in precedence order: a row gets the first that holds.
enum class Finding { kMalformed, kNotHwid, kClonedVolume, kSharedIdentifier, kDuplicate, kOk };
inline constexpr int kFindingCount = 6;
const char* finding_name(Finding finding);
// What a finding means, as audit --help says it, on one line.
std::string finding_meaning(Finding finding);

struct RowFinding {
  Finding finding = Finding::kOk;
  std::uint32_t group = 0;  // 1, 2... in order of first appearance; 0: none
  bool found = false;       // a seed gives the identifier
  std::int32_t seed = 0;    // when found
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
// nullopt for a malformed identifier or one no seed gives).
AuditFindings classify_rows(const AuditTable& table,
                            std::span<const std::optional<std::int32_t>> seeds);

// The table is the file named by the one operand, or the environment's
// input when that is "-". Returns the exit status.
int run_audit_command(Arguments args, std::ostream& out, std::ostream& err,
                      const CommandEnvironment& environment);

}  // namespace hwid

#endif  // HWID_TOOLS_AUDIT_COMMAND_H_
