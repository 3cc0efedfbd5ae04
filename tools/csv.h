// CSV as RFC 4180 has it, for machine-id audit: quoted fields (with commas,
// quotes and line ends inside them), CRLF or LF line ends, and a UTF-8
// byte-order mark at the start, which spreadsheet programs write. What the
// RFC leaves undefined (a stray quote, a bare CR outside quotes) stops the
// reading, naming the line.
#ifndef HWID_TOOLS_CSV_H_
#define HWID_TOOLS_CSV_H_

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hwid {

// The longest line a table may have, line end aside: a row of activations
// is far shorter, and a file with longer lines (a binary file, /dev/zero)
// is refused before it fills memory or disk.
inline constexpr std::size_t kMaxCsvLineLength = std::size_t{1} << 20;

// Reads records one at a time from a file, with a buffer of its own. Given
// a `copy`, it writes every byte it reads there too, so that one reading
// both checks a table and keeps it.
class CsvReader {
 public:
  explicit CsvReader(std::FILE* file, std::FILE* copy = nullptr);

  // Reads the next record's fields. False at the end of the input, or when
  // the input is not valid CSV, has a line longer than kMaxCsvLineLength,
  // or cannot be read or copied: then problem() says what and where
  // ("line 4: ..."). Blank lines are skipped.
  bool read_record(std::vector<std::string>& fields);
  // Back to the start, to read the same records again: the file must be
  // one that can be read twice (the audit reads a temporary copy of its
  // input), never a pipe.
  void rewind();

  std::size_t record_line() const { return record_line_; }  // where the last began
  const std::string& problem() const { return problem_; }

 private:
  int next_char();
  int peek_char();
  bool line_end(int ch);
  bool fail(std::size_t line, const std::string& what);
  bool unquoted_field_ends(int ch);
  template <class Plain>
  void append_while(std::string& field, Plain plain);

  void new_line();

  std::FILE* file_;
  std::FILE* copy_;
  std::size_t line_ = 1;         // the line being read
  std::size_t consumed_ = 0;     // bytes read before the buffer's
  std::size_t line_start_ = 0;   // where the line being read starts
  std::size_t record_line_ = 0;  // the line where the last record began
  std::string problem_;
  bool at_start_ = true;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  std::size_t position_ = 0;
};

// A field as CSV writes it: quoted when it holds a comma, a quote or a line
// end, with its quotes doubled.
std::string csv_field(std::string_view text);

}  // namespace hwid

#endif  // HWID_TOOLS_CSV_H_
