/*
 * hwid.h: this machine's identifier, as hwid.exe reports it, from C, C++
 * and any language with a foreign-function interface.
 *
 * The identifier is the MD5 digest, as 32 lower-case hex characters, of a
 * number folded from three properties: the logon name of the user the
 * process runs as, the volume serial number of C:\ and the computer's
 * NetBIOS name. hwid_machine_identifier() reads them exactly as hwid.exe
 * does (the ANSI queries, in its order, with its buffers), so on the same
 * machine, as the same user, it gives the identifier hwid.exe reports.
 *
 * Whose identifier: the user's the calling process runs as. hwid.exe asks
 * for elevation; for a standard user, Windows runs it as the administrator
 * who gives the password, and it reports that administrator's identifier.
 * A program the standard user runs unelevated computes the standard
 * user's. Show the user the identifier your program computes: that is the
 * one it will check.
 *
 * Versions: HWID_VERSION_MAJOR, _MINOR and _PATCH (hwid_version.h) are
 * the header's; hwid_version() is the library's, such as "1.3.0". Within a
 * major version the interface only grows: functions and statuses may be
 * added in a minor version, while the existing functions, their arguments
 * and what each existing status means stay, so a program built with
 * header 1.y runs with any library 1.z where z >= y. Treat a status you do
 * not know as a failure (hwid_status_text says what it is).
 *
 * Buffers are the caller's; nothing is allocated for the caller or kept
 * between calls, and every function may be called from any thread. On
 * Windows the functions use the WINAPI (stdcall) convention and hwid.dll
 * exports them by these names; on Linux libhwid.so.1 exports them, under
 * the symbol version HWID_1. Elsewhere the machine queries return
 * HWID_NOT_AVAILABLE; hwid_derive_identifier works everywhere.
 *
 * A thread that impersonates another user (ImpersonateLoggedOnUser, a
 * server serving a client) gets that user's name from GetUserNameA, and so
 * that user's identifier: call from a thread that does not impersonate.
 */
#ifndef HWID_H_
#define HWID_H_

#include <stddef.h>
#include <stdint.h>

#include "hwid_version.h"

#if defined(_WIN32)
#define HWID_CALL __stdcall
#else
#define HWID_CALL
#endif

#if defined(_WIN32) && defined(HWID_BUILDING_DLL)
#define HWID_API __declspec(dllexport)
#elif defined(__GNUC__) && defined(HWID_BUILDING_DLL)
#define HWID_API __attribute__((visibility("default")))
#else
#define HWID_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses. On 1 to 3, GetLastError() gives Windows' reason. */
#define HWID_OK 0
#define HWID_USER_NAME_FAILED 1     /* GetUserNameA failed */
#define HWID_VOLUME_FAILED 2        /* GetVolumeInformationA on C:\ failed */
#define HWID_COMPUTER_NAME_FAILED 3 /* GetComputerNameA failed */
#define HWID_NOT_AVAILABLE 4        /* not Windows: nothing to ask */
#define HWID_BAD_ARGUMENT 5         /* a NULL pointer or a buffer too short */
#define HWID_LICENCE_MALFORMED 6    /* not a licence of format 1 */
#define HWID_KEY_NOT_P256 7         /* the public keys are not P-256 keys' PEM */
#define HWID_SIGNATURE_MISMATCH 8   /* the licence was not signed by that key */
#define HWID_OTHER_IDENTIFIERS 9    /* the licence does not name the identifier */
#define HWID_LICENCE_EXPIRED 10     /* the licence's last day has passed (UTC) */
#define HWID_NO_SUCH_FIELD 11       /* the signed licence has no such field or line */
#define HWID_PROCESS_CODE_PAGE 12   /* names in another code page than hwid.exe's */
#define HWID_NOT_IN_CODE_PAGE 13    /* a name the code page cannot give (1.3) */

/* Room for an identifier: 32 characters and a NUL. */
#define HWID_IDENTIFIER_SIZE 33
/* Room for a name as Windows gives it: 254 characters and a NUL. */
#define HWID_NAME_SIZE 256

/* This machine's identifier into identifier (size >= HWID_IDENTIFIER_SIZE),
 * NUL-terminated. On any failure nothing is written.
 *
 * Names come in the process's ANSI code page. A program whose manifest
 * sets activeCodePage to UTF-8 gets a non-ASCII name as other bytes than
 * hwid.exe, which reads it in the system's code page, and so would get
 * another identifier: then this call, hwid_machine_properties and
 * hwid_check_licence return HWID_PROCESS_CODE_PAGE rather than an
 * identifier that is not hwid.exe's. ASCII names are the same bytes in
 * every code page, and are read as ever. */
HWID_API int HWID_CALL hwid_machine_identifier(char *identifier, size_t size);

/* The three properties the identifier is made of, for a support screen:
 * the names NUL-terminated in buffers of at least HWID_NAME_SIZE bytes, as
 * ANSI code page bytes. On any failure nothing is written. */
HWID_API int HWID_CALL hwid_machine_properties(char *user_name, size_t user_size,
                                               char *computer_name, size_t computer_size,
                                               uint32_t *volume_serial_number);

/* The identifier of the given properties, on any platform. A name is its
 * bytes and length, with no terminator needed; NULL with length 0 is the
 * empty name. Only the first 8 bytes of a name count. */
HWID_API int HWID_CALL hwid_derive_identifier(const char *user_name, size_t user_length,
                                              uint32_t volume_serial_number,
                                              const char *computer_name,
                                              size_t computer_length, char *identifier,
                                              size_t size);

/* Licences (docs/vendors.md has the format; the API spells "licence").
 * A licence is its text and length in bytes (at most 64 KiB once a UTF-8
 * byte-order mark and the CRs before LFs are removed). public_keys is the
 * vendor's "-----BEGIN PUBLIC KEY-----" PEM text and its length, not
 * counting a terminating NUL: one P-256 key, or several one after another
 * (only line ends between them), so that a key can be rotated: a licence
 * signed by any one of them is accepted. Compile the keys into the
 * program: a key read from a file the customer can write lets them sign
 * their own licences. Checks are made in this order, the first failure
 * deciding: the arguments, the keys, the licence's form, its signature,
 * the identifier it names, its expiry (in UTC). Cryptography is the
 * system's own: CNG (bcrypt.dll) on Windows, OpenSSL's libcrypto elsewhere.
 * HWID_BAD_ARGUMENT is also returned when memory to read the licence could
 * not be had. */

/* 0 when the licence is well formed, signed by one of the keys, names the
 * identifier and has not expired on the day. identifier: 32 hex digits,
 * NUL-terminated, either case; NULL for this machine's (as
 * hwid_machine_identifier computes it; a failed query gives its status, 1
 * to 4 or 12). day: "YYYY-MM-DD", NUL-terminated, the day (UTC) to judge
 * the expiry by, such as one from the vendor's server; NULL for the
 * system clock's day. Added in 1.3. */
HWID_API int HWID_CALL hwid_check_licence_given(const char *licence,
                                                size_t licence_length,
                                                const char *public_keys,
                                                size_t public_keys_length,
                                                const char *identifier, const char *day);

/* hwid_check_licence_given for this machine's identifier and the system's
 * day: a failed query gives its status, 1 to 4 or 12. */
HWID_API int HWID_CALL hwid_check_licence(const char *licence, size_t licence_length,
                                          const char *public_key,
                                          size_t public_key_length);

/* hwid_check_licence_given for the given identifier (not NULL) and the
 * system's day; on any platform. */
HWID_API int HWID_CALL hwid_check_licence_for(const char *licence, size_t licence_length,
                                              const char *public_key,
                                              size_t public_key_length,
                                              const char *identifier);

/* The value of the field `name` (NUL-terminated, such as "product" or
 * "expires") of a licence whose signature checks, into value, NUL-terminated,
 * as UTF-8. Neither its identifiers nor its expiry are checked here. The
 * identifier lines (there may be several: hwid_licence_line reads them) and
 * the signature are not fields to read: HWID_BAD_ARGUMENT. So is a value
 * that does not fit size, and then nothing is written. */
HWID_API int HWID_CALL hwid_licence_field(const char *licence, size_t licence_length,
                                          const char *public_key,
                                          size_t public_key_length, const char *name,
                                          char *value, size_t size);

/* Line `index` (from 0) of a licence whose signature checks, in the order
 * of the licence: its name into name and its value into value, each
 * NUL-terminated UTF-8; every line but the signature, the identifiers and
 * the expiry among them. Call with 0, 1, 2... until HWID_NO_SUCH_FIELD,
 * which comes past the last line. Neither its identifiers nor its expiry
 * are checked here. A name or value that does not fit its buffer gives
 * HWID_BAD_ARGUMENT, and nothing is written: buffers as long as the
 * licence always suffice. Added in 1.3. */
HWID_API int HWID_CALL hwid_licence_line(const char *licence, size_t licence_length,
                                         const char *public_keys,
                                         size_t public_keys_length, size_t index,
                                         char *name, size_t name_size, char *value,
                                         size_t value_size);

/* Names and serials as a program gets them from its user, for
 * hwid_derive_identifier: the same conversions as machine-id's, so that
 * every language folds the same bytes. Added in 1.3. */

/* The bytes that Windows' ANSI queries give for the name `name` (UTF-8
 * text of name_length bytes, at most 64 KiB) on a Windows whose ANSI code
 * page is code_page (874, 932, 936, 949, 950, 1250 to 1258, or 65001 for
 * UTF-8), into bytes, not NUL-terminated, their count into *length. A name
 * that is not UTF-8 or has a character the code page lacks is
 * HWID_NOT_IN_CODE_PAGE: never a look-alike. Another code page, or a buffer
 * too short (name_length bytes always suffice), is HWID_BAD_ARGUMENT;
 * then nothing is written. */
HWID_API int HWID_CALL hwid_name_bytes(const char *name, size_t name_length,
                                       unsigned code_page, char *bytes, size_t size,
                                       size_t *length);

/* The volume serial number in text (NUL-terminated) as Windows' vol prints
 * it ("1A2B-3C4D") or in hex, 1 to 8 digits of either case, optionally
 * after 0x; HWID_BAD_ARGUMENT for anything else. */
HWID_API int HWID_CALL hwid_parse_serial(const char *text,
                                         uint32_t *volume_serial_number);

/* One English sentence for a status; another for a number that is none. */
HWID_API const char *HWID_CALL hwid_status_text(int status);

/* The name of a status's constant, such as "HWID_OTHER_IDENTIFIERS", for a
 * program's own error codes; "" for a number that is none. Added in 1.3. */
HWID_API const char *HWID_CALL hwid_status_name(int status);

/* The library's version, such as "1.3.0". */
HWID_API const char *HWID_CALL hwid_version(void);

#ifdef __cplusplus
}
#endif

#endif /* HWID_H_ */
