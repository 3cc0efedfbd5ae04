#include "tools/csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace hwid {
namespace {

struct CsvRead {
  std::vector<std::vector<std::string>> records;
  std::vector<std::size_t> lines;  // where each record began
  std::string problem;
};

CsvRead read_all(const std::string& text) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  CsvReader reader(file);
  CsvRead read;
  for (std::vector<std::string> fields; reader.read_record(fields);) {
    read.records.push_back(fields);
    read.lines.push_back(reader.record_line());
  }
  read.problem = reader.problem();
  std::fclose(file);
  return read;
}

using Records = std::vector<std::vector<std::string>>;

TEST(CsvTest, ReadsRfc4180) {
  const struct {
    const char* text;
    Records records;
  } cases[] = {
      {"a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},  // no line end at the end
      {"\xEF\xBB\xBF"
       "a,b\n",
       {{"a", "b"}}},  // byte-order mark
      {"\"x, y\",\"say \"\"hi\"\"\",\"\"\n", {{"x, y", "say \"hi\"", ""}}},
      {"\"two\r\nlines\",z\r\n", {{"two\r\nlines", "z"}}},
      {",,\n", {{"", "", ""}}},
      {"a\n\n\r\nb\n\n", {{"a"}, {"b"}}},  // blank lines are skipped
      {"Jos\xC3\xA9,\xE9\n", {{"Jos\xC3\xA9", "\xE9"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const CsvRead read = read_all(c.text);
    EXPECT_EQ(read.records, c.records) << c.text;
    EXPECT_EQ(read.problem, "") << c.text;
  }
}

TEST(CsvTest, RecordsKnowTheirLines) {
  const CsvRead read = read_all("h\n\"a\nb\"\n\nc\n");
  EXPECT_EQ(read.lines, (std::vector<std::size_t>{1, 2, 5}));
}

TEST(CsvTest, MalformedInputStopsWithTheLine) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"a,b\n\"open,c\nd\n", "line 2: a quoted field that begins here is never closed"},
      {"a,b\nx\"y,z\n", "line 2: a quote inside an unquoted field"},
      {"a\n\n\"q\"x,z\n", "line 3: text after the closing quote of a field"},
      {"a,b\nx\ry,z\n", "line 2: a carriage return without a line feed outside quotes"},
      {"a,b\r\r\n", "line 1: a carriage return without a line feed outside quotes"},
      {"\xEF\xBB"
       "a\n",
       "line 1: the file starts with a broken byte-order mark"},
  };
  for (const auto& c : cases) {
    const CsvRead read = read_all(c.text);
    EXPECT_EQ(read.problem.rfind(c.problem, 0), 0u) << read.problem;
  }
}

TEST(CsvTest, FieldsAreQuotedOnlyWhenNeeded) {
  EXPECT_EQ(csv_field("plain text"), "plain text");
  EXPECT_EQ(csv_field("a,b"), "\"a,b\"");
  EXPECT_EQ(csv_field("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csv_field("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(csv_field(""), "");
}

}  // namespace
}  // namespace hwid
