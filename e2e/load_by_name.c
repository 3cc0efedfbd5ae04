/* Loads hwid.dll by name, as a program in another language does, and calls
 * each function through a WINAPI pointer found by its plain name. Prints
 * one line a call:
 *   version VERSION
 *   machine_identifier STATUS IDENTIFIER|GetLastError()
 *   machine_properties STATUS USER|COMPUTER|SERIAL (or GetLastError())
 *   derive_identifier STATUS IDENTIFIER (the worked example)
 *   bad_argument STATUS (a buffer one byte short)
 *   status_text N TEXT, for 0 to 6 */
#include <windows.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

typedef int(WINAPI *MachineIdentifier)(char *, size_t);
typedef int(WINAPI *MachineProperties)(char *, size_t, char *, size_t, uint32_t *);
typedef int(WINAPI *DeriveIdentifier)(const char *, size_t, uint32_t, const char *, size_t,
                                      char *, size_t);
typedef const char *(WINAPI *StatusText)(int);
typedef const char *(WINAPI *Version)(void);

/* A function pointer of no particular type, which GCC lets one cast to any. */
typedef void (*AnyFunction)(void);

static AnyFunction function(HMODULE dll, const char *name) {
  FARPROC found = GetProcAddress(dll, name);
  if (found == NULL) {
    printf("missing %s\n", name);
    exit(2);
  }
  return (AnyFunction)found;
}

int main(void) {
  HMODULE dll = LoadLibraryA("hwid.dll");
  MachineIdentifier machine_identifier;
  MachineProperties machine_properties;
  DeriveIdentifier derive_identifier;
  StatusText status_text;
  Version version;
  char identifier[33], user[256], computer[256];
  uint32_t serial = 0;
  int status, n;
  if (dll == NULL) {
    printf("hwid.dll not loaded: %lu\n", GetLastError());
    return 2;
  }
  machine_identifier = (MachineIdentifier)function(dll, "hwid_machine_identifier");
  machine_properties = (MachineProperties)function(dll, "hwid_machine_properties");
  derive_identifier = (DeriveIdentifier)function(dll, "hwid_derive_identifier");
  status_text = (StatusText)function(dll, "hwid_status_text");
  version = (Version)function(dll, "hwid_version");

  printf("version %s\n", version());
  status = machine_identifier(identifier, sizeof identifier);
  if (status == 0) {
    printf("machine_identifier 0 %s\n", identifier);
  } else {
    printf("machine_identifier %d %lu\n", status, GetLastError());
  }
  status = machine_properties(user, sizeof user, computer, sizeof computer, &serial);
  if (status == 0) {
    printf("machine_properties 0 %s|%s|%08X\n", user, computer, (unsigned)serial);
  } else {
    printf("machine_properties %d %lu\n", status, GetLastError());
  }
  status = derive_identifier("dev01", 5, 0x1A2B3C4D, "PC-4F", 5, identifier, sizeof identifier);
  printf("derive_identifier %d %s\n", status, identifier);
  printf("bad_argument %d\n", machine_identifier(identifier, sizeof identifier - 1));
  for (n = 0; n <= 6; ++n) printf("status_text %d %s\n", n, status_text(n));
  return 0;
}
