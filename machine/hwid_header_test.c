/* hwid.h compiles as C89 with every warning: a C program can use it. */
#include "machine/hwid.h"

int hwid_header_compiles_as_c(void) {
  char identifier[HWID_IDENTIFIER_SIZE];
  char name[16], value[16];
  return hwid_derive_identifier(NULL, 0, 0, NULL, 0, identifier, sizeof identifier) +
         hwid_check_licence_given(NULL, 0, NULL, 0, identifier, "2027-01-31") +
         hwid_licence_line(NULL, 0, NULL, 0, 0, name, sizeof name, value, sizeof value);
}
