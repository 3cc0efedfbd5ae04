"""A vendor's program, as mypy --strict reads it against the installed
package's annotations."""
import datetime
from typing import Mapping, Optional, Tuple

import hwid


def show(licence_file: str, public_keys: str) -> str:
    try:
        licence: hwid.Licence = hwid.check_licence(open(licence_file, "rb").read(), public_keys,
                                                   on=datetime.date.today())
    except hwid.HwidError as error:
        code: str = error.code
        status: int = error.status
        windows_error: Optional[int] = error.windows_error
        return f"{code} ({status}, {windows_error}): {error}"
    identifiers: Tuple[str, ...] = licence.identifiers
    expires: Optional[datetime.date] = licence.expires
    fields: Mapping[str, str] = licence.fields
    return f"{identifiers} {expires} {fields.get('product')}"


identifier: str = hwid.derive_identifier("dev01", b"PC-4F", "1A2B-3C4D")
identifier = hwid.derive_identifier("Łukasz", "PC-1", 0x1A2B3C4D, code_page=1250)
version: str = hwid.__version__
print(identifier, version, show("customer.licence", "-----BEGIN PUBLIC KEY-----"))
