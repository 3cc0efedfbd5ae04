// The CSV reader on arbitrary bytes: rows, or a problem that names its
// line; and the same again after a rewind.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/csv.h"

namespace {

struct Reading {
  std::vector<std::vector<std::string>> records;
  std::string problem;
};

Reading read_all(hwid::CsvReader& reader) {
  Reading reading;
  for (std::vector<std::string> fields; reader.read_record(fields);) {
    hwid::require(!fields.empty(), "a record has at least one field");
    reading.records.push_back(fields);
  }
  reading.problem = reader.problem();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::FILE* file = hwid::file_of(bytes);
  hwid::CsvReader reader(file);
  const Reading first = read_all(reader);
  if (!first.problem.empty()) {
    std::size_t line = 0;
    hwid::require(std::sscanf(first.problem.c_str(), "line %zu: ", &line) == 1 &&
                      line >= 1,
                  "a problem names its line", first.problem);
  }
  reader.rewind();
  const Reading second = read_all(reader);
  hwid::require(second.records == first.records && second.problem == first.problem,
                "a rewound reader reads the same");
  std::fclose(file);
  return 0;
}
