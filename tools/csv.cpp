#include "tools/csv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace hwid {
namespace {

constexpr int kEnd = -1;
constexpr std::size_t kBufferSize = 1 << 16;

// The bytes that end an unquoted field or may not stand in one, and so
// make a field that holds them quoted.
bool needs_quotes(char ch) { return ch == ',' || ch == '"' || ch == '\r' || ch == '\n'; }

}  // namespace

CsvReader::CsvReader(std::FILE* file, std::FILE* copy)
    : file_(file), copy_(copy), buffer_(new char[kBufferSize]) {}

void CsvReader::rewind() {
  std::rewind(file_);
  line_ = 1;
  record_line_ = 0;
  problem_.clear();
  at_start_ = true;
  buffered_ = position_ = consumed_ = line_start_ = 0;
}

// Reading stops at a fault of the input itself, here or in read_record: a
// problem is set and every later read is the end.
int CsvReader::next_char() {
  if (position_ == buffered_) {
    if (!problem_.empty()) return kEnd;
    consumed_ += buffered_;
    if (consumed_ - line_start_ > kMaxCsvLineLength) {
      fail(line_, "a line longer than " + std::to_string(kMaxCsvLineLength) +
                      " bytes: this is not a table of activations");
      return kEnd;
    }
    buffered_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
    position_ = 0;
    if (buffered_ == 0) {
      // A failed read is never the end of the table.
      if (std::ferror(file_))
        fail(line_, "the input could not be read: " + std::string(std::strerror(errno)));
      return kEnd;
    }
    if (copy_ && std::fwrite(buffer_.get(), 1, buffered_, copy_) != buffered_) {
      problem_ =
          "cannot keep it in a temporary file: " + std::string(std::strerror(errno));
      buffered_ = 0;
      return kEnd;
    }
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

void CsvReader::new_line() {
  ++line_;
  line_start_ = consumed_ + position_;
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
  new_line();
  return true;
}

// The bytes that need no look of their own, a run at a time rather than a
// call a byte: most of a table is such runs.
template <class Plain>
void CsvReader::append_while(std::string& field, Plain plain) {
  const char* begin = buffer_.get() + position_;
  const char* end = buffer_.get() + buffered_;
  const char* run_end = begin;
  while (run_end != end && plain(*run_end)) ++run_end;
  field.append(begin, run_end);
  position_ += static_cast<std::size_t>(run_end - begin);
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
  if (ch == kEnd) return false;           // the end, or a fault that problem() names
  record_line_ = line_;

  std::string field;
  for (;;) {
    field.clear();
    if (ch == '"') {
      const std::size_t opened = line_;
      for (;;) {
        ch = next_char();
        if (ch == kEnd) {
          if (!problem_.empty()) return false;
          return fail(opened, "a quoted field that begins here is never closed");
        }
        if (ch == '"') {
          if (peek_char() != '"') break;
          next_char();
        } else if (ch == '\n') {
          new_line();
        }
        field += static_cast<char>(ch);
        append_while(field, [](char c) { return c != '"' && c != '\n'; });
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
        append_while(field, [](char c) { return !needs_quotes(c); });
        ch = next_char();
      }
    }
    if (!problem_.empty()) return false;
    fields.push_back(std::move(field));
    if (ch == ',') {
      ch = next_char();
      continue;
    }
    line_end(ch);
    return true;
  }
}

std::string csv_field(std::string_view text) {
  // A loop of its own: find_first_of calls memchr once a byte.
  if (std::none_of(text.begin(), text.end(), needs_quotes)) return std::string(text);
  std::string quoted = "\"";
  for (char ch : text) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + '"';
}

}  // namespace hwid
