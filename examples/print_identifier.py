"""Prints this machine's identifier, the one hwid.exe reports for the user
this program runs as, or why it cannot. Given a licence file, checks it
instead: valid for this machine, signed with the vendor's key. hwid.dll of
Python's own architecture lies beside this file."""
import ctypes
import os
import sys

# The vendor's public key, as `machine-id licence public --as python KEYFILE`
# prints it (encode it to bytes): in the program, never read from a file the customer could replace. (This is the
# project's demo key; put your own here.)
PUBLIC_KEY = b"""\
-----BEGIN PUBLIC KEY-----
MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPRuoTAG8Jx4e6IZZ2ZjSH4ZW/MDk
CF9rTL4rvQtMP19e7B8mvFB2ys8JsOgHLTkGxl5nE+cb47x0XtrfsuI1cg==
-----END PUBLIC KEY-----
"""

# use_last_error: a failed query's reason (GetLastError) is kept for
# ctypes.get_last_error().
hwid = ctypes.WinDLL(os.path.join(os.path.dirname(os.path.abspath(__file__)), "hwid.dll"),
                     use_last_error=True)
hwid.hwid_machine_identifier.argtypes = [ctypes.c_char_p, ctypes.c_size_t]
hwid.hwid_machine_identifier.restype = ctypes.c_int
hwid.hwid_check_licence.argtypes = [ctypes.c_char_p, ctypes.c_size_t,
                                    ctypes.c_char_p, ctypes.c_size_t]
hwid.hwid_check_licence.restype = ctypes.c_int
hwid.hwid_licence_field.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p,
                                    ctypes.c_size_t, ctypes.c_char_p, ctypes.c_char_p,
                                    ctypes.c_size_t]
hwid.hwid_licence_field.restype = ctypes.c_int
hwid.hwid_status_text.argtypes = [ctypes.c_int]
hwid.hwid_status_text.restype = ctypes.c_char_p


def fail(status):
    # Statuses 1 to 3 are a failed query, whose reason Windows gives.
    reason = f" (Windows error {ctypes.get_last_error()})" if 1 <= status <= 3 else ""
    print(f"status {status}: {hwid.hwid_status_text(status).decode()}{reason}", file=sys.stderr)
    sys.exit(1)


if len(sys.argv) > 1:
    with open(sys.argv[1], "rb") as file:
        licence = file.read()
    status = hwid.hwid_check_licence(licence, len(licence), PUBLIC_KEY, len(PUBLIC_KEY))
    if status != 0:
        fail(status)
    product = ctypes.create_string_buffer(256)
    named = "(no product named)"
    if hwid.hwid_licence_field(licence, len(licence), PUBLIC_KEY, len(PUBLIC_KEY),
                               b"product", product, len(product)) == 0:
        named = product.value.decode()
    print(f"licensed: {named}")
    sys.exit(0)

identifier = ctypes.create_string_buffer(33)  # HWID_IDENTIFIER_SIZE: 32 characters and a NUL
status = hwid.hwid_machine_identifier(identifier, len(identifier))
if status != 0:
    fail(status)
print(identifier.value.decode())
