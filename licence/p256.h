// ECDSA on P-256 with SHA-256, from the platform's own cryptography: one
// file per platform behind these functions, picked by the build
// (p256_cng.cpp: Windows' CNG, bcrypt.dll; p256_openssl.cpp: OpenSSL's
// libcrypto). Nothing of the arithmetic is written here.
#ifndef HWID_LICENCE_P256_H_
#define HWID_LICENCE_P256_H_

#include <optional>
#include <string_view>

#include "licence/p256_der.h"

namespace hwid {

// The library takes the point as a P-256 public key: it is on the curve.
bool p256_public_key_usable(const P256Point& point);

// The signature is one the key's owner made over SHA-256 of `message`.
// False for a key the library does not take.
bool p256_signature_matches(const P256Point& point, std::string_view message,
                            const P256Signature& signature);

// A new key pair from the platform's random source; nullopt on failure.
std::optional<P256KeyPair> p256_generate_key();

// The signature of SHA-256 of `message`; nullopt when the library does not
// take the key.
std::optional<P256Signature> p256_sign(const P256KeyPair& key, std::string_view message);

}  // namespace hwid

#endif  // HWID_LICENCE_P256_H_
