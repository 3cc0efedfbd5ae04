// Checking a licence: the vendor's public key, the licence's form, its
// signature, the identifier it must name and the day it expires, in that
// order; the first that fails decides. The statuses are the C interface's.
#ifndef HWID_LICENCE_LICENCE_CHECK_H_
#define HWID_LICENCE_LICENCE_CHECK_H_

#include <optional>
#include <string_view>

#include "licence/licence.h"
#include "licence/p256_der.h"

namespace hwid {

enum class LicenceStatus {
  kValid = 0,
  kMalformed = 6,
  kKeyNotP256 = 7,
  kSignatureMismatch = 8,
  kOtherIdentifiers = 9,
  kExpired = 10,
  kNoSuchField = 11,
};

// The point of a "PUBLIC KEY" PEM block holding a P-256 key that the
// platform's cryptography takes; nullopt otherwise.
std::optional<P256Point> read_public_key(std::string_view pem);

// The key, the form and the signature. kValid fills `licence`; kMalformed
// fills `fault`.
LicenceStatus check_licence_signature(std::string_view text,
                                      std::string_view public_key_pem, Licence& licence,
                                      LicenceFault& fault);

// A signed licence for the holder of `identifier` on `today`: it names the
// identifier, and has not expired (it is valid through its expiry day).
LicenceStatus check_licence_holder(const Licence& licence, std::string_view identifier,
                                   const CalendarDay& today);

}  // namespace hwid

#endif  // HWID_LICENCE_LICENCE_CHECK_H_
