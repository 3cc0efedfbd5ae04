"""A licence screen: the identifier the customer sends to buy a licence,
then the licence file they got, checked, with what to tell them.

    python licence_screen.py LICENCE_FILE [IDENTIFIER]

IDENTIFIER checks the licence for that identifier instead of this
machine's (support, or a server; and anywhere but Windows)."""
import sys
from typing import Optional

import hwid

# The vendor's public keys, as `machine-id licence public --as python KEYFILE`
# prints them: in the program, never read from a file the customer could
# replace. (This is the project's demo key; put your own here. To rotate a
# key, ship the new one after the old.)
PUBLIC_KEYS = """\
-----BEGIN PUBLIC KEY-----
MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPRuoTAG8Jx4e6IZZ2ZjSH4ZW/MDk
CF9rTL4rvQtMP19e7B8mvFB2ys8JsOgHLTkGxl5nE+cb47x0XtrfsuI1cg==
-----END PUBLIC KEY-----
"""
# One key may sign licences for several products: check that it is ours.
PRODUCT = "Acme Draw"


def message(error: hwid.HwidError, identifier: str) -> str:
    """What the customer is told for a status that is not success."""
    if error.code in ("HWID_USER_NAME_FAILED", "HWID_VOLUME_FAILED", "HWID_COMPUTER_NAME_FAILED"):
        return f"This computer's identifier could not be read (Windows error {error.windows_error})."
    if error.code == "HWID_LICENCE_MALFORMED":
        return "The licence file is damaged. Save it again from the mail, as it came."
    if error.code == "HWID_SIGNATURE_MISMATCH":
        return "This licence was not issued for this product, or was changed."
    if error.code == "HWID_OTHER_IDENTIFIERS":
        return ("This licence is for another computer or user account. "
                f"This computer's identifier is {identifier}.")
    if error.code == "HWID_LICENCE_EXPIRED":
        return "Your licence has ended."
    return f"The licence could not be checked ({error.code})."


def main() -> int:
    given: Optional[str] = sys.argv[2] if len(sys.argv) > 2 else None
    try:
        identifier = given or hwid.machine_identifier()
    except hwid.HwidError as error:
        print(f"This computer's identifier could not be read: {error}")
        return 1
    print(f"Your computer's identifier: {identifier}")
    with open(sys.argv[1], "rb") as file:
        contents = file.read()
    try:
        licence = hwid.check_licence(contents, PUBLIC_KEYS, identifier=given)
    except hwid.HwidError as error:
        print(message(error, identifier))
        return 1
    if licence.fields.get("product") != PRODUCT:
        print("This licence was not issued for this product, or was changed.")
        return 1
    until = f" until {licence.expires}" if licence.expires else ""
    print(f"Licensed to {licence.fields.get('licensee', 'you')}{until}.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
