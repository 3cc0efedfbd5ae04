#include "tools/audit_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "identifier/machine_id.h"
#include "tools/csv.h"

namespace hwid {
namespace {

// The model on its own: the table's reading, and classification as a
// function of rows and seeds.
TEST(AuditModelTest, TheTableKeepsNamesAndColumns) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string text = "note,Computer,USER,identifier\nx,PC,Jos\xC3\xA9,xyz\n";
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  CsvReader reader(file);
  std::string problem;
  const std::optional<AuditTable> table =
      read_audit_table(reader, "t.csv", 1252u, problem);
  ASSERT_TRUE(table) << problem;
  EXPECT_EQ(table->identifier_column, 3u);
  EXPECT_EQ(table->user_column, 2u);
  EXPECT_EQ(table->computer_column, 1u);
  ASSERT_EQ(table->rows.size(), 1u);
  EXPECT_FALSE(table->rows[0].well_formed);
  EXPECT_EQ(table->user(table->rows[0]), "Jos\xE9");  // in code page 1252
  EXPECT_EQ(table->computer(table->rows[0]), "PC");
  std::fclose(file);
}

TEST(AuditModelTest, ClassificationIsAFunctionOfRowsAndSeeds) {
  // Rows: a, b share a seed under other names (shared identifier); c, d
  // are one machine twice (duplicate); e has no seed; f is malformed; g is
  // alone. Names "u"/"c" fold alike in each pair that must share a serial.
  AuditTable table;
  const auto add = [&](std::string user, std::string computer, bool well_formed,
                       std::uint8_t digest_byte) {
    AuditRow row;
    row.well_formed = well_formed;
    row.digest[0] = digest_byte;
    row.names_offset = static_cast<std::uint32_t>(table.names.size());
    row.user_length = static_cast<std::uint32_t>(user.size());
    row.computer_length = static_cast<std::uint32_t>(computer.size());
    table.names += user + computer;
    table.rows.push_back(row);
  };
  add("a", "PC-1", true, 1);
  add("b", "PC-2", true, 1);
  add("c", "PC-3", true, 2);
  add("c", "PC-3", true, 2);
  add("e", "PC-5", true, 3);
  add("f", "PC-6", false, 0);
  add("g", "PC-7", true, 4);
  const std::vector<std::optional<std::int32_t>> seeds = {
      10, 10, 20, 20, std::nullopt, std::nullopt, 40};
  const AuditFindings findings = classify_rows(table, seeds);
  const Finding expected[] = {Finding::kSharedIdentifier,
                              Finding::kSharedIdentifier,
                              Finding::kDuplicate,
                              Finding::kDuplicate,
                              Finding::kNotHwid,
                              Finding::kMalformed,
                              Finding::kOk};
  const std::uint32_t groups[] = {1, 1, 2, 2, 0, 0, 0};
  for (std::size_t r = 0; r < 7; ++r) {
    EXPECT_EQ(findings.rows[r].finding, expected[r]) << r;
    EXPECT_EQ(findings.rows[r].group, groups[r]) << r;
  }
  EXPECT_EQ(findings.rows[0].serial, implied_serial(10, "a", "PC-1"));
  EXPECT_EQ(findings.groups, 2u);
  EXPECT_EQ(findings.distinct_machines, 5u);  // a, b, c, e, g
  EXPECT_EQ(findings.counts[static_cast<int>(Finding::kOk)], 1u);
}

}  // namespace
}  // namespace hwid
