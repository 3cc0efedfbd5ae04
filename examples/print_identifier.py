"""Prints this machine's identifier, the one hwid.exe reports for the user
this program runs as, or why it cannot. hwid.dll of Python's own
architecture lies beside this file."""
import ctypes
import os
import sys

hwid = ctypes.WinDLL(os.path.join(os.path.dirname(os.path.abspath(__file__)), "hwid.dll"))
hwid.hwid_machine_identifier.argtypes = [ctypes.c_char_p, ctypes.c_size_t]
hwid.hwid_machine_identifier.restype = ctypes.c_int
hwid.hwid_status_text.argtypes = [ctypes.c_int]
hwid.hwid_status_text.restype = ctypes.c_char_p

identifier = ctypes.create_string_buffer(33)  # 32 characters and a NUL
status = hwid.hwid_machine_identifier(identifier, len(identifier))
if status != 0:
    print(f"status {status}: {hwid.hwid_status_text(status).decode()}", file=sys.stderr)
    sys.exit(1)
print(identifier.value.decode())
