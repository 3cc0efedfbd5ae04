/* hwid.h compiles as C89 with every warning: a C program can use it. */
#include "machine/hwid.h"

int hwid_header_compiles_as_c(void) {
  char identifier[HWID_IDENTIFIER_SIZE];
  return hwid_derive_identifier(NULL, 0, 0, NULL, 0, identifier, sizeof identifier);
}
