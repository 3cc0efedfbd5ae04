"""The installed package, natively: its identifiers against machine-id's,
its licence checks against licences the openssl command line made, and its
TypeErrors. The environment names machine-id and the licences' folder
(package_test.sh sets them up)."""
import datetime
import os
import subprocess
from pathlib import Path

import pytest

import hwid
from hwid import HwidError, check_licence, derive_identifier, machine_identifier

MACHINE_ID = os.environ["HWID_MACHINE_ID"]
LICENCES = Path(os.environ["HWID_LICENCES"])
PUBLIC_KEY = (LICENCES / "public.pem").read_text()
OTHER_KEY = (LICENCES / "other_public.pem").read_text()
DEV01 = "9d95d5278cbd6ac4957bb0540dd6a07b"
CODES = {4: "HWID_NOT_AVAILABLE", 5: "HWID_BAD_ARGUMENT", 6: "HWID_LICENCE_MALFORMED",
         7: "HWID_KEY_NOT_P256", 8: "HWID_SIGNATURE_MISMATCH", 9: "HWID_OTHER_IDENTIFIERS",
         10: "HWID_LICENCE_EXPIRED", 13: "HWID_NOT_IN_CODE_PAGE"}


def read(name: str) -> bytes:
    return (LICENCES / name).read_bytes()


def test_version_is_the_package_s():
    from importlib.metadata import version
    assert hwid.__version__ == version("hwid")


@pytest.mark.parametrize("arguments, machine_id_arguments", [
    (("dev01", "PC-4F", "1A2B-3C4D"), ["--user", "dev01", "--computer", "PC-4F", "--serial", "1A2B-3C4D"]),
    (("dev01", "PC-4F", 0x1A2B3C4D), ["--user", "dev01", "--computer", "PC-4F", "--serial", "1a2b3c4d"]),
    (("dev01", "PC-4F", "0x1a2b3c4d"), ["--user", "dev01", "--computer", "PC-4F", "--serial", "0x1a2b3c4d"]),
    (("dev01", "PC-4F", "ffffffff"), ["--user", "dev01", "--computer", "PC-4F", "--serial", "FFFFFFFF"]),
    (("", "", 0), ["--user", "", "--computer", "", "--serial", "0"]),
    (("Łukasz", "PC-1", "1A2B-3C4D", 1250), ["--code-page", "1250", "--user", "Łukasz", "--computer", "PC-1", "--serial", "1A2B-3C4D"]),
    (("山田", "PC-1", "1A2B-3C4D", 932), ["--code-page", "932", "--user", "山田", "--computer", "PC-1", "--serial", "1A2B-3C4D"]),
    # The bytes Windows gives: José in 1252.
    ((b"Jos\xe9", bytearray(b"PC"), 7), ["--code-page", "1252", "--user", "José", "--computer", "PC", "--serial", "7"]),
    # Only the first eight bytes of a name count.
    (("administrator", "DESKTOP-7Q2ABCD", 1), ["--user", "administ", "--computer", "DESKTOP-", "--serial", "1"]),
])
def test_derive_identifier_gives_what_machine_id_gives(arguments, machine_id_arguments):
    expected = subprocess.run([MACHINE_ID, *machine_id_arguments], check=True,
                              capture_output=True, text=True).stdout.strip()
    assert derive_identifier(*arguments) == expected


@pytest.mark.parametrize("arguments, status, message", [
    (("Łukasz", "PC", 1), 5, "code_page"),
    (("Łukasz", "PC", 1, 1252), 13, "code page 1252"),
    (("dev01", "PC", 1, 437), 5, "code page 437"),
    (("dev01", "PC", 1, -1250), 5, "code page"),
    (("dev01", "PC", 1, 2**32 + 1250), 5, "code page"),
    (("a\ud800", "PC", 1, 65001), 13, "code page 65001"),
    (("dev01", "PC", 2**32), 5, "serial"),
    (("dev01", "PC", -1), 5, "serial"),
    (("dev01", "PC", "1A2B3C4D5"), 5, "serial"),
    (("dev01", "PC", "1A2B\x003C4D"), 5, "serial"),
])
def test_derive_identifier_refuses_values_as_the_c_interface_does(arguments, status, message):
    with pytest.raises(HwidError) as raised:
        derive_identifier(*arguments)
    assert (raised.value.status, raised.value.code) == (status, CODES[status])
    assert message in str(raised.value)
    assert raised.value.windows_error is None


@pytest.mark.parametrize("file, keys, identifier, on, status", [
    ("valid.licence", PUBLIC_KEY, DEV01, None, 0),
    ("valid.licence", PUBLIC_KEY, DEV01.upper(), None, 0),
    ("valid.licence", OTHER_KEY + PUBLIC_KEY, DEV01, None, 0),
    ("other-key.licence", OTHER_KEY + PUBLIC_KEY, DEV01, None, 0),
    ("other-key.licence", PUBLIC_KEY, DEV01, None, 8),
    ("valid.licence", PUBLIC_KEY, "0123456789abcdef0123456789abcdef", None, 9),
    ("expired.licence", PUBLIC_KEY, DEV01, None, 10),
    ("expired.licence", PUBLIC_KEY, DEV01, datetime.date(2000, 12, 31), 0),
    ("valid.licence", PUBLIC_KEY, DEV01, datetime.date(2100, 1, 1), 10),
    # A time zone's day is taken in UTC: 2100-01-01 there.
    ("valid.licence", PUBLIC_KEY, DEV01, datetime.datetime(
        2099, 12, 31, 20, tzinfo=datetime.timezone(datetime.timedelta(hours=-5))), 10),
    ("edited.licence", PUBLIC_KEY, DEV01, None, 8),
    ("malformed.licence", PUBLIC_KEY, DEV01, None, 6),
    ("valid.licence", "not a key", DEV01, None, 7),
    ("valid.licence", PUBLIC_KEY + "\0", DEV01, None, 7),
    ("valid.licence", PUBLIC_KEY, "not an identifier", None, 5),
    ("valid.licence", PUBLIC_KEY, DEV01 + "\0", None, 5),
    # This machine's identifier: none here.
    ("valid.licence", PUBLIC_KEY, None, None, 4),
])
def test_check_licence_gives_each_licence_its_status(file, keys, identifier, on, status):
    for licence in (read(file), read(file).decode()):
        if status == 0:
            assert DEV01 in check_licence(licence, keys, identifier, on).identifiers
        else:
            with pytest.raises(HwidError) as raised:
                check_licence(licence, keys, identifier=identifier, on=on)
            assert (raised.value.status, raised.value.code) == (status, CODES[status])
            assert raised.value.windows_error is None


def test_check_licence_reads_the_licence_whole():
    licence = check_licence(read("valid.licence"), PUBLIC_KEY, DEV01)
    assert licence == hwid.Licence(
        identifiers=(DEV01, "19b1b73d63d4c9ea79f8ca57e9d67095"),
        expires=datetime.date(2099, 12, 31),
        fields={"product": "Acme Draw", "licensee": "Zoë Müller"})
    with pytest.raises(TypeError):
        licence.fields["product"] = "Acme Paint"  # type: ignore[index]
    assert licence in {check_licence(read("valid.licence"), PUBLIC_KEY, DEV01)}
    assert check_licence(read("no-expiry.licence"), PUBLIC_KEY, DEV01).expires is None


@pytest.mark.parametrize("call", [
    lambda: derive_identifier(5, "PC", 1),
    lambda: derive_identifier("dev01", None, 1),
    lambda: derive_identifier("dev01", "PC", 1.0),
    lambda: derive_identifier("dev01", "PC", None),
    lambda: derive_identifier("dev01", "PC", True),
    lambda: derive_identifier("dev01", "PC", b"1A2B-3C4D"),
    lambda: derive_identifier("dev01", "PC", 1, "1250"),
    lambda: derive_identifier(["dev01"], "PC", 1),
    lambda: check_licence(5, PUBLIC_KEY),
    lambda: check_licence(None, PUBLIC_KEY),
    lambda: check_licence(read("valid.licence"), 5),
    lambda: check_licence(read("valid.licence"), PUBLIC_KEY.encode()),
    lambda: check_licence(read("valid.licence"), PUBLIC_KEY, 5),
    lambda: check_licence(read("valid.licence"), PUBLIC_KEY, DEV01, "2030-01-01"),
])
def test_a_wrong_argument_type_is_a_type_error(call):
    with pytest.raises(TypeError):
        call()


def test_a_100_mb_string_is_refused_by_its_length():
    huge = "x" * (100 * 1024 * 1024)
    with pytest.raises(HwidError) as raised:
        check_licence(huge, PUBLIC_KEY, DEV01)
    assert raised.value.status == 6
    with pytest.raises(HwidError) as raised:
        check_licence(read("valid.licence"), huge, DEV01)
    assert raised.value.status == 7
    assert len(derive_identifier(huge[:65536], "PC", 1, 1252)) == 32


def test_machine_identifier_is_not_available_off_windows():
    with pytest.raises(HwidError) as raised:
        machine_identifier()
    assert (raised.value.status, raised.value.code) == (4, "HWID_NOT_AVAILABLE")
