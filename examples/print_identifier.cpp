// Prints this machine's identifier, the one hwid.exe reports for the user
// this program runs as, or why it cannot.
#include <hwid.h>

#include <iostream>
#include <string>

int main() {
  char identifier[HWID_IDENTIFIER_SIZE];
  const int status = hwid_machine_identifier(identifier, sizeof identifier);
  if (status != HWID_OK) {
    std::cerr << "status " << status << ": " << hwid_status_text(status) << '\n';
    return 1;
  }
  std::cout << std::string(identifier) << '\n';
  return 0;
}
