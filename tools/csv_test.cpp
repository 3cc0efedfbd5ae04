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

// A line longer than a table's is refused where it is, before it is read
// whole; one at the limit is read.
TEST(CsvTest, RefusesALineLongerThanTheLimit) {
  const std::string at_limit(kMaxCsvLineLength, 'x');
  CsvRead read = read_all("a\n" + at_limit + "\n");
  EXPECT_EQ(read.problem, "");
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1][0].size(), kMaxCsvLineLength);
  // Inside quotes too, where a line end does not end the record.
  for (const std::string& text : {"a\n" + at_limit + std::string(1 << 17, 'y') + "\n",
                                  "a\n\"" + std::string(1 << 10, '\n') + at_limit +
                                      std::string(1 << 17, 'y') + "\"\n"}) {
    read = read_all(text);
    EXPECT_NE(read.problem.find("a line longer than 1048576 bytes"), std::string::npos)
        << read.problem;
    EXPECT_EQ(read.records.size(), 1u);
  }
}

// A reading with a copy writes every byte it read into the copy.
TEST(CsvTest, CopiesWhatItReads) {
  const std::string text =
      "identifier,user\r\n\"a\r\nb\",c\n" + std::string(200000, 'z') + ",d\n";
  std::FILE* file = std::tmpfile();
  std::FILE* copy = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_NE(copy, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  CsvReader reader(file, copy);
  std::size_t records = 0;
  for (std::vector<std::string> fields; reader.read_record(fields);) ++records;
  EXPECT_EQ(records, 3u);
  EXPECT_EQ(reader.problem(), "");
  std::rewind(copy);
  std::string copied(text.size() + 1, '\0');
  copied.resize(std::fread(copied.data(), 1, copied.size(), copy));
  EXPECT_EQ(copied, text);
  std::fclose(file);
  std::fclose(copy);
}

#ifndef _WIN32
// A read that fails is never the end of the table.
TEST(CsvTest, AFailedReadIsAProblemNotTheEnd) {
  std::FILE* directory = std::fopen("/", "rb");  // opens; every read fails
  ASSERT_NE(directory, nullptr);
  CsvReader reader(directory);
  std::vector<std::string> fields;
  EXPECT_FALSE(reader.read_record(fields));
  EXPECT_NE(reader.problem().find("the input could not be read: Is a directory"),
            std::string::npos)
      << reader.problem();
  std::fclose(directory);
}
#endif

}  // namespace
}  // namespace hwid
