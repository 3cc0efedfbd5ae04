// Writes a vendor's table of activations for machine-id audit to measure:
// ROWS rows of machines with random names and serials, one a row, with a
// few of what an audit looks for mixed in (every 1000th row registers the
// machine before it again, every 5000th is a clone of it under another
// name, every 20000th identifier was never made by hwid.exe).
//   fleet_table ROWS > table.csv
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "identifier/machine_id.h"

int main(int argc, char** argv) {
  const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::mt19937_64 random(20261212);
  std::printf("identifier,user,computer,customer,activated\r\n");
  hwid::MachineProperties machine{"", 0, ""};
  char name[32];
  for (long row = 1; row <= rows; ++row) {
    if (row % 5000 == 0) {
      machine.computer_name = "CLONE-" + std::to_string(row);  // the same volume
    } else if (row % 1000 != 0) {
      std::snprintf(name, sizeof name, "user%06llu",
                    static_cast<unsigned long long>(random() % 1000000));
      machine.user_name = name;
      std::snprintf(name, sizeof name, "DESKTOP-%07llX",
                    static_cast<unsigned long long>(random() % 0x10000000));
      machine.computer_name = name;
      machine.volume_serial_number = static_cast<std::uint32_t>(random());
    }
    std::string identifier = hwid::derive_machine_id(machine);
    if (row % 20000 == 0) identifier[0] = identifier[0] == '0' ? '1' : '0';
    std::printf("%s,%s,%s,\"Customer %ld, Inc.\",2026-%02ld-%02ld\r\n",
                identifier.c_str(), machine.user_name.c_str(),
                machine.computer_name.c_str(), row % 997, row % 12 + 1, row % 28 + 1);
  }
  return 0;
}
