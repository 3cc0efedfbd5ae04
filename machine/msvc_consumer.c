/* A program linked as Microsoft's tools link one: compiled for the MSVC
 * ABI, linked by an MSVC-style linker (lld-link) against hwid.lib, with no
 * C run time (so no Visual Studio is needed to build it here). It prints
 * what hwid.dll answers, one call a line. */
#include <hwid.h>

typedef void *Handle;
__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void *bytes,
                                              unsigned long size, unsigned long *written,
                                              void *overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);

static void write_text(const char *text) {
  unsigned long length = 0, written;
  while (text[length]) ++length;
  WriteFile(GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

void __stdcall start(void) {
  char identifier[HWID_IDENTIFIER_SIZE];
  int status = hwid_derive_identifier("dev01", 5, 0x1A2B3C4D, "PC-4F", 5, identifier,
                                      sizeof identifier);
  write_text(status == HWID_OK ? "derive_identifier " : "derive_identifier failed ");
  write_text(status == HWID_OK ? identifier : hwid_status_text(status));
  write_text("\nversion ");
  write_text(hwid_version());
  write_text("\nlicence ");
  write_text(hwid_status_text(
      hwid_check_licence_for("", 0, "", 0, "9d95d5278cbd6ac4957bb0540dd6a07b")));
  write_text("\n");
  ExitProcess(0);
}
