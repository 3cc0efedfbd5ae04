/* Prints this machine's identifier, the one hwid.exe reports for the user
 * this program runs as, or why it cannot. Given a licence file, checks it
 * instead: valid for this machine, signed with the vendor's key. */
#include <hwid.h>
#include <stdio.h>
#include <string.h>

/* The vendor's public key, as `machine-id licence public --as c KEYFILE`
 * prints it: in the program, never read from a file the customer could
 * replace. (This is the project's demo key; put your own here, and while
 * a key is replaced, the old and the new one after the other.) */
static const char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPRuoTAG8Jx4e6IZZ2ZjSH4ZW/MDk\n"
    "CF9rTL4rvQtMP19e7B8mvFB2ys8JsOgHLTkGxl5nE+cb47x0XtrfsuI1cg==\n"
    "-----END PUBLIC KEY-----\n";
static const size_t kPublicKeyLength = sizeof kPublicKey - 1;

/* Room for the largest licence (saved with CR LF too) and one byte more,
 * to see a larger one; its lines fit buffers as long. */
static char licence[3 + 2 * 64 * 1024 + 1];
static char line_name[sizeof licence], line_value[sizeof licence];

/* For a licence of another machine: the identifiers it names and this
 * machine's, which the customer sends to have a licence issued for it. */
static void show_identifiers(const char *licence_text, size_t length) {
  char identifier[HWID_IDENTIFIER_SIZE];
  size_t index;
  for (index = 0; hwid_licence_line(licence_text, length, kPublicKey, kPublicKeyLength,
                                    index, line_name, sizeof line_name, line_value,
                                    sizeof line_value) == HWID_OK;
       ++index) {
    if (strcmp(line_name, "identifier") == 0)
      fprintf(stderr, "the licence is for %s\n", line_value);
  }
  if (hwid_machine_identifier(identifier, sizeof identifier) == HWID_OK)
    fprintf(stderr, "this machine's identifier is %s\n", identifier);
}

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
  /* This machine's identifier, and today by the system clock. */
  status =
      hwid_check_licence_given(licence, length, kPublicKey, kPublicKeyLength, NULL, NULL);
  if (status != HWID_OK) {
    fprintf(stderr, "status %d: %s\n", status, hwid_status_text(status));
    if (status == HWID_OTHER_IDENTIFIERS) show_identifiers(licence, length);
    return 1;
  }
  if (hwid_licence_field(licence, length, kPublicKey, kPublicKeyLength, "product",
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
