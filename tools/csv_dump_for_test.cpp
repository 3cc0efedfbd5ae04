// For the test that sets the CSV reader against Python's: each record of
// FILE as a line of its fields in hex, separated by spaces ("-" for an
// empty field); on a problem, the problem's line and exit status 2.
//   csv_dump_for_test FILE
#include <cstdio>
#include <string>
#include <vector>

#include "tools/csv.h"

int main(int argc, char** argv) {
  std::FILE* file = argc == 2 ? std::fopen(argv[1], "rb") : nullptr;
  if (!file) return 1;
  hwid::CsvReader reader(file);
  for (std::vector<std::string> fields; reader.read_record(fields);) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (k) std::putchar(' ');
      if (fields[k].empty()) std::putchar('-');
      for (const char ch : fields[k]) std::printf("%02x", static_cast<unsigned char>(ch));
    }
    std::putchar('\n');
  }
  std::fclose(file);
  if (reader.problem().empty()) return 0;
  std::printf("problem: %s\n", reader.problem().c_str());
  return 2;
}
