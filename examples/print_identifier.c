/* Prints this machine's identifier, the one hwid.exe reports for the user
 * this program runs as, or why it cannot. Given a licence file, checks it
 * instead: valid for this machine, signed with the vendor's key. */
#include <hwid.h>
#include <stdio.h>
#include <string.h>

/* The vendor's public key, as `machine-id licence keygen` prints it: in the
 * program, never read from a file the customer could replace. (This is the
 * project's demo key; put your own here.) */
static const char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPRuoTAG8Jx4e6IZZ2ZjSH4ZW/MDk\n"
    "CF9rTL4rvQtMP19e7B8mvFB2ys8JsOgHLTkGxl5nE+cb47x0XtrfsuI1cg==\n"
    "-----END PUBLIC KEY-----\n";

/* Room for the largest licence and one byte more, to see a larger one. */
static char licence[64 * 1024 + 1];

static int check_licence(const char *path) {
  char product[256];
  size_t length;
  int status;
  FILE *file = fopen(path, "rb");
  if (file == NULL) {
    perror(path);
    return 2;
  }
  length = fread(licence, 1, sizeof licence, file);
  fclose(file);
  status = hwid_check_licence(licence, length, kPublicKey, strlen(kPublicKey));
  if (status != HWID_OK) {
    fprintf(stderr, "status %d: %s\n", status, hwid_status_text(status));
    return 1;
  }
  if (hwid_licence_field(licence, length, kPublicKey, strlen(kPublicKey), "product",
                         product, sizeof product) != HWID_OK) {
    strcpy(product, "(no product named)");
  }
  printf("licensed: %s\n", product);
  return 0;
}

int main(int argc, char **argv) {
  char identifier[HWID_IDENTIFIER_SIZE];
  int status;
  if (argc > 1) return check_licence(argv[1]);
  status = hwid_machine_identifier(identifier, sizeof identifier);
  if (status != HWID_OK) {
    fprintf(stderr, "status %d: %s\n", status, hwid_status_text(status));
    return 1;
  }
  printf("%s\n", identifier);
  return 0;
}
