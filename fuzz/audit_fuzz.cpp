// machine-id audit end to end on arbitrary bytes, over a small seed range.
// It ends in 0, 1 or 2; a table that reads prints each data row once, in
// order, as it came; one that does not prints nothing on standard output;
// a page holds no markup from the table. The first byte picks the code page
// and the format.
#include <cctype>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/audit_format.h"
#include "tools/commands.h"
#include "tools/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* const code_pages[] = {nullptr, "1252", "932", "65001"};
  const char* const code_page = code_pages[data[0] & 3];
  const std::span<const hwid::AuditFormat> formats = hwid::audit_formats();
  const std::string format(formats[((data[0] >> 2) & 3) % formats.size()].name);
  const std::string table(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::vector<std::string> args = {"audit", "--threads", "1"};
  if (code_page) args.insert(args.end(), {"--code-page", code_page});
  args.insert(args.end(), {"--format", format});
  args.push_back("-");
  hwid::CommandEnvironment environment;
  environment.range = {-50, 49};
  environment.input = hwid::file_of(table);
  std::ostringstream out, err;
  const int status = hwid::run_machine_id(args, out, err, environment);
  std::fclose(environment.input);

  hwid::require(status == 0 || status == 1 || status == 2, "exit 0, 1 or 2", err.str());
  if (status == 2) {
    hwid::require(out.str().empty(), "a table that fails prints nothing", out.str());
    return 0;
  }
  // The input's rows, and the output's: each output row starts with the
  // input row's fields.
  std::FILE* input = hwid::file_of(table);
  hwid::CsvReader input_reader(input);
  std::vector<std::vector<std::string>> rows;
  for (std::vector<std::string> fields; input_reader.read_record(fields);) {
    rows.push_back(fields);
  }
  std::fclose(input);
  hwid::require(!rows.empty(), "a table that reads has a header");
  const std::string printed = out.str();
  if (format == "html") {
    std::string lower = printed;
    for (char& ch : lower)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* injected : {"<script", "<img", "<iframe", "<object", "<a "}) {
      hwid::require(lower.find(injected) == std::string::npos, "no markup from the table",
                    injected);
    }
    hwid::require(lower.find("<svg") == lower.rfind("<svg"), "one svg, the chart");
    hwid::require(
        printed.size() >= 8 && printed.compare(printed.size() - 8, 8, "</html>\n") == 0,
        "the page ends");
    return 0;
  }
  if (format == "jsonl") {
    std::size_t lines = 0;
    for (const char ch : printed) lines += ch == '\n';
    hwid::require(lines == rows.size() - 1, "one JSON line a data row", printed);
    return 0;
  }
  std::FILE* output = hwid::file_of(printed);
  hwid::CsvReader output_reader(output);
  std::size_t row = 0;
  for (std::vector<std::string> fields; output_reader.read_record(fields); ++row) {
    hwid::require(row < rows.size(), "no more rows out than in", printed);
    hwid::require(fields.size() == rows[row].size() + 4 &&
                      std::equal(rows[row].begin(), rows[row].end(), fields.begin()),
                  "each row as it came, with four columns more", printed);
  }
  hwid::require(output_reader.problem().empty(), "the output is CSV",
                output_reader.problem());
  hwid::require(row == rows.size(), "every row printed once", printed);
  std::fclose(output);
  return 0;
}
