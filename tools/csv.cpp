#include "tools/csv.h"

namespace hwid {
namespace {

constexpr int kEnd = -1;
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

CsvReader::CsvReader(std::FILE* file) : file_(file), buffer_(new char[kBufferSize]) {}

void CsvReader::rewind() {
  std::rewind(file_);
  line_ = 1;
  record_line_ = 0;
  problem_.clear();
  at_start_ = true;
  buffered_ = position_ = 0;
}

int CsvReader::next_char() {
  if (position_ == buffered_) {
    buffered_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
    position_ = 0;
    if (buffered_ == 0) return kEnd;
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

int CsvReader::peek_char() {
  const int ch = next_char();
  if (ch != kEnd) --position_;
  return ch;
}

bool CsvReader::fail(std::size_t line, const std::string& what) {
  problem_ = "line " + std::to_string(line) + ": " + what;
  return false;
}

// Consumes a line end at ch (LF, or CR LF); false if ch is none.
bool CsvReader::line_end(int ch) {
  if (ch == '\r' && peek_char() == '\n')
    next_char();
  else if (ch != '\n')
    return false;
  ++line_;
  return true;
}

bool CsvReader::unquoted_field_ends(int ch) {
  return ch == ',' || ch == kEnd || ch == '\n' || (ch == '\r' && peek_char() == '\n');
}

bool CsvReader::read_record(std::vector<std::string>& fields) {
  fields.clear();
  if (!problem_.empty()) return false;
  if (at_start_) {
    at_start_ = false;
    // A UTF-8 byte-order mark: EF BB BF.
    if (peek_char() == 0xEF) {
      const char mark[] = "\xEF\xBB\xBF";
      for (int k = 0; k < 3; ++k) {
        if (next_char() != static_cast<unsigned char>(mark[k])) {
          return fail(1, "the file starts with a broken byte-order mark");
        }
      }
    }
  }
  int ch = next_char();
  while (line_end(ch)) ch = next_char();  // blank lines
  if (ch == kEnd) return false;
  record_line_ = line_;

  std::string field;
  for (;;) {
    field.clear();
    if (ch == '"') {
      const std::size_t opened = line_;
      for (;;) {
        ch = next_char();
        if (ch == kEnd) {
          return fail(opened, "a quoted field that begins here is never closed");
        }
        if (ch == '"') {
          if (peek_char() != '"') break;
          next_char();
        } else if (ch == '\n') {
          ++line_;
        }
        field += static_cast<char>(ch);
      }
      ch = next_char();
      if (!unquoted_field_ends(ch)) {
        return fail(line_, "text after the closing quote of a field");
      }
    } else {
      while (!unquoted_field_ends(ch)) {
        if (ch == '"') {
          return fail(line_,
                      "a quote inside an unquoted field (quote the whole field, "
                      "and double the quotes inside it)");
        }
        if (ch == '\r') {
          return fail(line_,
                      "a carriage return without a line feed outside quotes (quote "
                      "the field, or end lines in CR LF or LF)");
        }
        field += static_cast<char>(ch);
        ch = next_char();
      }
    }
    fields.push_back(field);
    if (ch == ',') {
      ch = next_char();
      continue;
    }
    line_end(ch);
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
