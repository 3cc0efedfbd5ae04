#include "tools/csv.h"

namespace hwid {
namespace {

constexpr int kEnd = -1;

int next_char(CsvReader& reader) {
  if (reader.position == reader.buffered) {
    reader.buffered = std::fread(reader.buffer, 1, sizeof reader.buffer, reader.file);
    reader.position = 0;
    if (reader.buffered == 0) return kEnd;
  }
  return static_cast<unsigned char>(reader.buffer[reader.position++]);
}

int peek_char(CsvReader& reader) {
  const int ch = next_char(reader);
  if (ch != kEnd) --reader.position;
  return ch;
}

bool fail(CsvReader& reader, std::size_t line, const std::string& what) {
  reader.problem = "line " + std::to_string(line) + ": " + what;
  return false;
}

// Consumes a line end at ch (LF, or CR LF); false if ch is none.
bool line_end(CsvReader& reader, int ch) {
  if (ch == '\r' && peek_char(reader) == '\n')
    next_char(reader);
  else if (ch != '\n')
    return false;
  ++reader.line;
  return true;
}

}  // namespace

bool read_csv_record(CsvReader& reader, std::vector<std::string>& fields) {
  fields.clear();
  if (reader.at_start) {
    reader.at_start = false;
    // A UTF-8 byte-order mark: EF BB BF.
    if (peek_char(reader) == 0xEF) {
      const char mark[] = "\xEF\xBB\xBF";
      for (int k = 0; k < 3; ++k) {
        if (next_char(reader) != static_cast<unsigned char>(mark[k])) {
          return fail(reader, 1, "the file starts with a broken byte-order mark");
        }
      }
    }
  }
  int ch = next_char(reader);
  while (line_end(reader, ch)) ch = next_char(reader);  // blank lines
  if (ch == kEnd) return false;
  reader.record_line = reader.line;

  std::string field;
  for (;;) {
    field.clear();
    if (ch == '"') {
      const std::size_t opened = reader.line;
      for (;;) {
        ch = next_char(reader);
        if (ch == kEnd) {
          return fail(reader, opened, "a quoted field that begins here is never closed");
        }
        if (ch == '"') {
          if (peek_char(reader) != '"') break;
          next_char(reader);
        } else if (ch == '\n') {
          ++reader.line;
        }
        field += static_cast<char>(ch);
      }
      ch = next_char(reader);
      if (ch != ',' && ch != kEnd && ch != '\n' &&
          !(ch == '\r' && peek_char(reader) == '\n')) {
        return fail(reader, reader.line, "text after the closing quote of a field");
      }
    } else {
      while (ch != ',' && ch != kEnd && ch != '\n' &&
             !(ch == '\r' && peek_char(reader) == '\n')) {
        if (ch == '"') {
          return fail(reader, reader.line,
                      "a quote inside an unquoted field (quote the whole field, "
                      "and double the quotes inside it)");
        }
        field += static_cast<char>(ch);
        ch = next_char(reader);
      }
    }
    fields.push_back(field);
    if (ch == ',') {
      ch = next_char(reader);
      continue;
    }
    line_end(reader, ch);
    return true;
  }
}

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char ch : text) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + '"';
}

}  // namespace hwid
