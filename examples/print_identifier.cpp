// Prints this machine's identifier, the one hwid.exe reports for the user
// this program runs as, or why it cannot. Given a licence file, checks it
// instead: valid for this machine, signed with the vendor's key.
#include <hwid.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

// The vendor's public key, as `machine-id licence public --as c KEYFILE`
// prints it: in the program, never read from a file the customer could
// replace. (This is the project's demo key; put your own here.)
constexpr char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPRuoTAG8Jx4e6IZZ2ZjSH4ZW/MDk\n"
    "CF9rTL4rvQtMP19e7B8mvFB2ys8JsOgHLTkGxl5nE+cb47x0XtrfsuI1cg==\n"
    "-----END PUBLIC KEY-----\n";

int check_licence(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "cannot read " << path << '\n';
    return 2;
  }
  const std::string licence{std::istreambuf_iterator<char>(file), {}};
  // This machine's identifier, and today by the system clock.
  const int status = hwid_check_licence_given(licence.data(), licence.size(), kPublicKey,
                                              sizeof kPublicKey - 1, nullptr, nullptr);
  if (status != HWID_OK) {
    std::cerr << "status " << status << ": " << hwid_status_text(status) << '\n';
    return 1;
  }
  char product[256] = "(no product named)";
  hwid_licence_field(licence.data(), licence.size(), kPublicKey, sizeof kPublicKey - 1,
                     "product", product, sizeof product);
  std::cout << "licensed: " << product << '\n';
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1) return check_licence(argv[1]);
  char identifier[HWID_IDENTIFIER_SIZE];
  const int status = hwid_machine_identifier(identifier, sizeof identifier);
  if (status != HWID_OK) {
    std::cerr << "status " << status << ": " << hwid_status_text(status) << '\n';
    return 1;
  }
  std::cout << std::string(identifier) << '\n';
  return 0;
}
