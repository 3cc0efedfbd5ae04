"""hwid: this machine's identifier, as hwid.exe shows it, and licences
locked to it.

A typed wrapper over the C interface (hwid.h) of the native library that
this wheel carries beside it: hwid.dll on Windows, libhwid.so on Linux.
Every rule (a name's bytes in a code page, a serial's forms, a licence's
lines) is the library's, so that every language gives the same answer.
"""
from __future__ import annotations

import ctypes
import datetime
import os
import platform
import sys
import threading
from dataclasses import dataclass, field
from types import MappingProxyType
from typing import Mapping, Optional, Tuple, Union

__all__ = [
    "HwidError",
    "Licence",
    "check_licence",
    "derive_identifier",
    "machine_identifier",
    "__version__",
]

__version__ = "@PROJECT_VERSION@"

# hwid.h's statuses that this wrapper raises itself.
_BAD_ARGUMENT = 5
_NOT_AVAILABLE = 4
_NO_SUCH_FIELD = 11
# Statuses of a failed query, for which GetLastError gives Windows' reason.
_QUERY_FAILURES = (1, 2, 3)
# Room for an identifier and its NUL (HWID_IDENTIFIER_SIZE).
_IDENTIFIER_SIZE = 33


class HwidError(Exception):
    """What hwid.h says went wrong: `status` is its number, `code` its
    constant's name ("HWID_OTHER_IDENTIFIERS"), `windows_error` Windows'
    GetLastError for a failed query, otherwise None."""

    status: int
    code: str
    windows_error: Optional[int]

    def __init__(self, message: str, status: int, code: str,
                 windows_error: Optional[int] = None) -> None:
        super().__init__(message)
        self.status = status
        self.code = code
        self.windows_error = windows_error


@dataclass(frozen=True)
class Licence:
    """A licence that checked: the identifiers it names, its last day (None
    for none) and the vendor's own fields (not identifier, expires or
    signature)."""

    identifiers: Tuple[str, ...]
    expires: Optional[datetime.date]
    # A read-only mapping, which has no hash: a Licence hashes by the rest.
    fields: Mapping[str, str] = field(hash=False)


_LIBRARY_FILE = "hwid.dll" if sys.platform == "win32" else "libhwid.so"
_library: Optional[ctypes.CDLL] = None
_library_lock = threading.Lock()


def _platform_name() -> str:
    return f"{sys.platform}-{platform.machine().lower()}"


def _declare(library: ctypes.CDLL) -> None:
    c_char_p, c_size_t, c_int = ctypes.c_char_p, ctypes.c_size_t, ctypes.c_int
    size_p = ctypes.POINTER(ctypes.c_size_t)
    signatures = {
        "hwid_machine_identifier": (c_int, [c_char_p, c_size_t]),
        "hwid_derive_identifier": (c_int, [c_char_p, c_size_t, ctypes.c_uint32, c_char_p,
                                           c_size_t, c_char_p, c_size_t]),
        "hwid_check_licence_given": (c_int, [c_char_p, c_size_t, c_char_p, c_size_t,
                                             c_char_p, c_char_p]),
        "hwid_licence_line": (c_int, [c_char_p, c_size_t, c_char_p, c_size_t, c_size_t,
                                      c_char_p, c_size_t, c_char_p, c_size_t]),
        "hwid_name_bytes": (c_int, [c_char_p, c_size_t, ctypes.c_uint, c_char_p, c_size_t,
                                    size_p]),
        "hwid_parse_serial": (c_int, [c_char_p, ctypes.POINTER(ctypes.c_uint32)]),
        "hwid_status_text": (c_char_p, [c_int]),
        "hwid_status_name": (c_char_p, [c_int]),
        "hwid_version": (c_char_p, []),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments


def _load() -> ctypes.CDLL:
    """The native library beside this file, loaded once by its absolute
    path: WinDLL on Windows (hwid.dll is stdcall on x86), keeping
    GetLastError for a failed query."""
    global _library
    with _library_lock:
        if _library is not None:
            return _library
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), _LIBRARY_FILE)
        if not os.path.isfile(path):
            raise HwidError(
                f"hwid has no native library for {_platform_name()}: its wheels are for "
                "Windows x86 and x64 and Linux x86-64.", _NOT_AVAILABLE, "HWID_NOT_AVAILABLE")
        try:
            if sys.platform == "win32":
                library: ctypes.CDLL = ctypes.WinDLL(path, use_last_error=True)
            else:
                library = ctypes.CDLL(path, use_last_error=True)
        except OSError as error:
            raise HwidError(
                f"hwid's native library {path} does not load in this "
                f"{8 * ctypes.sizeof(ctypes.c_void_p)}-bit process ({error}): install the "
                "wheel of this Python's platform.", _NOT_AVAILABLE,
                "HWID_NOT_AVAILABLE") from error
        _declare(library)
        version = library.hwid_version().decode()
        if version != __version__:
            raise HwidError(
                f"hwid {__version__} found version {version} of its native library at "
                f"{path}: reinstall the package.", _NOT_AVAILABLE, "HWID_NOT_AVAILABLE")
        _library = library
        return library


def _error(library: ctypes.CDLL, status: int, detail: str = "",
           windows_error: Optional[int] = None) -> HwidError:
    message = library.hwid_status_text(status).decode()
    if detail:
        message += " " + detail
    return HwidError(message, status, library.hwid_status_name(status).decode(),
                     windows_error)


def _query_error(status: int) -> Optional[int]:
    """Windows' reason for a failed query, as GetLastError left it."""
    if sys.platform == "win32":
        if status in _QUERY_FAILURES:
            return ctypes.get_last_error()
    return None


def _c_text(library: ctypes.CDLL, value: str, what: str) -> bytes:
    """A str for a NUL-terminated argument: one holding a NUL would end
    early there, and is refused."""
    encoded = value.encode("utf-8", "surrogatepass")
    if b"\0" in encoded:
        raise _error(library, _BAD_ARGUMENT, f"{what} holds a NUL character")
    return encoded


def machine_identifier() -> str:
    """This machine's identifier, as hwid.exe computes it for the account
    this process runs as."""
    library = _load()
    identifier = ctypes.create_string_buffer(_IDENTIFIER_SIZE)
    status = library.hwid_machine_identifier(identifier, len(identifier))
    if status != 0:
        raise _error(library, status, windows_error=_query_error(status))
    return identifier.value.decode()


def _name_bytes(library: ctypes.CDLL, value: Union[str, bytes], what: str,
                code_page: Optional[int]) -> bytes:
    """A name as the bytes Windows' ANSI queries give: bytes as they are, a
    str's in the code page (the library's conversion)."""
    if isinstance(value, (bytes, bytearray)):
        return bytes(value)
    if not isinstance(value, str):
        raise TypeError(f"{what} must be str or bytes, not {type(value).__name__}")
    utf8 = value.encode("utf-8", "surrogatepass")
    if code_page is None:
        if not utf8.isascii():
            raise _error(library, _BAD_ARGUMENT,
                         f"{what} has non-ASCII characters: give code_page, the Windows "
                         "ANSI code page of the machine, or the bytes")
        return utf8
    converted = ctypes.create_string_buffer(max(len(utf8), 1))
    length = ctypes.c_size_t()
    status = library.hwid_name_bytes(utf8, len(utf8), code_page, converted, len(converted),
                                     ctypes.byref(length))
    if status != 0:
        raise _error(library, status, f"{what} in code page {code_page}")
    return converted.raw[:length.value]


def _serial_number(library: ctypes.CDLL, serial: Union[int, str]) -> int:
    if isinstance(serial, bool) or not isinstance(serial, (int, str)):
        raise TypeError(f"serial must be int or str, not {type(serial).__name__}")
    if isinstance(serial, int):
        if not 0 <= serial <= 0xFFFFFFFF:
            raise _error(library, _BAD_ARGUMENT,
                         "serial must be an integer from 0 to 0xFFFFFFFF")
        return serial
    parsed = ctypes.c_uint32()
    if library.hwid_parse_serial(_c_text(library, serial, "serial"),
                                 ctypes.byref(parsed)) != 0:
        raise _error(library, _BAD_ARGUMENT,
                     f"serial '{serial[:32]}' is not 1 to 8 hex digits (optionally after "
                     "0x) nor XXXX-XXXX")
    return parsed.value


def derive_identifier(user: Union[str, bytes], computer: Union[str, bytes],
                      serial: Union[int, str], code_page: Optional[int] = None) -> str:
    """The identifier of the given properties, on any platform. user and
    computer: str, or bytes as Windows' ANSI queries give them; a str with
    non-ASCII characters needs code_page (a Windows ANSI code page number).
    serial: 0 to 0xFFFFFFFF, or text as vol prints it ("1A2B-3C4D") or in
    hex ("0x1a2b3c4d")."""
    library = _load()
    if code_page is not None:
        if isinstance(code_page, bool) or not isinstance(code_page, int):
            raise TypeError(f"code_page must be int or None, not {type(code_page).__name__}")
        if not 0 <= code_page <= 0xFFFFFFFF:
            code_page = 0  # a number no code page has: the library refuses it
    user_bytes = _name_bytes(library, user, "user", code_page)
    computer_bytes = _name_bytes(library, computer, "computer", code_page)
    serial_number = _serial_number(library, serial)
    identifier = ctypes.create_string_buffer(_IDENTIFIER_SIZE)
    status = library.hwid_derive_identifier(user_bytes, len(user_bytes), serial_number,
                                            computer_bytes, len(computer_bytes), identifier,
                                            len(identifier))
    if status != 0:
        raise _error(library, status)
    return identifier.value.decode()


def _utc_day(on: datetime.date) -> bytes:
    if isinstance(on, datetime.datetime) and on.tzinfo is not None:
        on = on.astimezone(datetime.timezone.utc)
    return f"{on.year:04d}-{on.month:02d}-{on.day:02d}".encode()


def check_licence(licence: Union[str, bytes], public_keys: str,
                  identifier: Optional[str] = None,
                  on: Optional[datetime.date] = None) -> Licence:
    """The licence (its file's bytes, or its text) checked against the
    vendor's public keys (PEM, one or several after one another): for this
    machine's identifier, or `identifier`'s on any platform; its expiry
    against the system's day (UTC) or `on`'s (a datetime with a time zone is
    taken in UTC). Raises HwidError with the check's status."""
    if isinstance(licence, str):
        licence_bytes = licence.encode("utf-8", "surrogatepass")
    elif isinstance(licence, (bytes, bytearray)):
        licence_bytes = bytes(licence)
    else:
        raise TypeError(f"licence must be str or bytes, not {type(licence).__name__}")
    if not isinstance(public_keys, str):
        raise TypeError(f"public_keys must be str, not {type(public_keys).__name__}")
    if identifier is not None and not isinstance(identifier, str):
        raise TypeError(f"identifier must be str or None, not {type(identifier).__name__}")
    if on is not None and not isinstance(on, datetime.date):
        raise TypeError(f"on must be a datetime.date or None, not {type(on).__name__}")
    library = _load()
    keys = public_keys.encode("utf-8", "surrogatepass")
    given = None if identifier is None else _c_text(library, identifier, "identifier")
    status = library.hwid_check_licence_given(licence_bytes, len(licence_bytes), keys,
                                              len(keys), given,
                                              None if on is None else _utc_day(on))
    if status != 0:
        raise _error(library, status, windows_error=_query_error(status))

    # Its lines, read whole: no buffer need be longer than the licence.
    identifiers: list[str] = []
    expires: Optional[datetime.date] = None
    fields: dict[str, str] = {}
    name = ctypes.create_string_buffer(len(licence_bytes) + 1)
    value = ctypes.create_string_buffer(len(licence_bytes) + 1)
    index = 0
    while True:
        status = library.hwid_licence_line(licence_bytes, len(licence_bytes), keys, len(keys),
                                           index, name, len(name), value, len(value))
        if status == _NO_SUCH_FIELD:
            break
        if status != 0:
            raise _error(library, status)
        line_name, line_value = name.value.decode(), value.value.decode()
        if line_name == "identifier":
            identifiers.append(line_value)
        elif line_name == "expires":
            expires = datetime.date.fromisoformat(line_value)
        else:
            fields[line_name] = line_value
        index += 1
    return Licence(tuple(identifiers), expires, MappingProxyType(fields))
