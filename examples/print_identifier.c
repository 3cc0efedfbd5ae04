/* Prints this machine's identifier, the one hwid.exe reports for the user
 * this program runs as, or why it cannot. */
#include <stdio.h>

#include <hwid.h>

int main(void) {
  char identifier[HWID_IDENTIFIER_SIZE];
  int status = hwid_machine_identifier(identifier, sizeof identifier);
  if (status != HWID_OK) {
    fprintf(stderr, "status %d: %s\n", status, hwid_status_text(status));
    return 1;
  }
  printf("%s\n", identifier);
  return 0;
}
