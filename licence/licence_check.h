// Checking a licence: the vendor's public keys, the licence's form, its
// signature, the identifier it must name and the day it expires, in that
// order; the first that fails decides. The statuses are the C interface's.
#ifndef HWID_LICENCE_LICENCE_CHECK_H_
#define HWID_LICENCE_LICENCE_CHECK_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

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

// Longer key texts are refused before they are read: a length that is
// wrong by far never has us read far past the caller's text.
inline constexpr std::size_t kMaxPublicKeysSize = 64 * 1024;

// The point of a "PUBLIC KEY" PEM block holding a P-256 key that the
// platform's cryptography takes; nullopt otherwise.
std::optional<P256Point> read_public_key(std::string_view pem);

// The keys a vendor trusts, so that a key can be rotated: one or more
// "PUBLIC KEY" PEM blocks one after another, with only line ends before,
// between and after them. nullopt when any block is not a P-256 public key
// the platform takes, when anything else is there, or when there is none.
std::optional<std::vector<P256Point>> read_public_keys(std::string_view pem_text);

// The keys, the form and the signature: kValid, filling `licence`, when
// any one of the keys signed it; kMalformed fills `fault`.
LicenceStatus check_licence_signature(std::string_view text,
                                      std::string_view public_keys_pem, Licence& licence,
                                      LicenceFault& fault);

// A signed licence for the holder of `identifier` on `today`: it names the
// identifier, and has not expired (it is valid through its expiry day).
LicenceStatus check_licence_holder(const Licence& licence, std::string_view identifier,
                                   const CalendarDay& today);

}  // namespace hwid

#endif  // HWID_LICENCE_LICENCE_CHECK_H_
