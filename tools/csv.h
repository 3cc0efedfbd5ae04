// CSV as RFC 4180 has it, for machine-id audit: quoted fields (with commas,
// quotes and line ends inside them), CRLF or LF line ends, and a UTF-8
// byte-order mark at the start, which spreadsheet programs write.
#ifndef HWID_TOOLS_CSV_H_
#define HWID_TOOLS_CSV_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hwid {

// Reads records one at a time from a file, with a buffer of its own.
struct CsvReader {
  std::FILE* file;
  std::size_t line = 1;         // the line being read
  std::size_t record_line = 0;  // the line where the last record began
  std::string problem;          // why reading stopped early, for the user
  bool at_start = true;
  char buffer[1 << 16];
  std::size_t buffered = 0;
  std::size_t position = 0;
};

// Reads the next record's fields. False at the end of the input, or when
// the input is not valid CSV: then reader.problem says what and where
// ("line 4: ..."). Blank lines are skipped.
bool read_csv_record(CsvReader& reader, std::vector<std::string>& fields);

// A field as CSV writes it: quoted when it holds a comma, a quote or a line
// end, with its quotes doubled.
std::string csv_field(std::string_view text);

}  // namespace hwid

#endif  // HWID_TOOLS_CSV_H_
