/* dev01's identifier on PC-4F, serial 1A2B-3C4D, and what a licence check
 * says of a key that is no key (which links the licence code and its
 * cryptography too). */
#include <hwid.h>
#include <stdio.h>

int main(void) {
  char identifier[HWID_IDENTIFIER_SIZE];
  int status = hwid_derive_identifier("dev01", 5, 0x1A2B3C4Du, "PC-4F", 5, identifier,
                                      sizeof identifier);
  if (status != HWID_OK) return 1;
  printf("%s %d\n", identifier,
         hwid_check_licence_given("", 0, "no key", 6, identifier, "2027-01-31"));
  return 0;
}
