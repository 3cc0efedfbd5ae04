// The DER forms of a P-256 key and an ECDSA signature, as OpenSSL reads
// and writes them: a public key's SubjectPublicKeyInfo, a private key's
// PKCS#8 PrivateKeyInfo, and a signature's ECDSA-Sig-Value. Reading is
// strict DER: one encoding per value, lengths in their shortest form,
// nothing after the end.
#ifndef HWID_LICENCE_P256_DER_H_
#define HWID_LICENCE_P256_DER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hwid {

// A point of the curve, uncompressed: 0x04, then X and Y, 32 bytes each.
using P256Point = std::array<std::uint8_t, 65>;
// An ECDSA signature as CNG gives it: r, then s, 32 bytes each, big-endian.
using P256Signature = std::array<std::uint8_t, 64>;

struct P256KeyPair {
  std::array<std::uint8_t, 32> private_scalar;  // d, big-endian
  P256Point public_point;
};

// The longest DER signature: two 33-byte integers and their headers.
inline constexpr std::size_t kMaxSignatureDerSize = 72;

std::optional<P256Point> parse_p256_public_key_der(std::span<const std::uint8_t> der);
std::vector<std::uint8_t> p256_public_key_der(const P256Point& point);

// PKCS#8 with an ECPrivateKey that holds its public key (as openssl genpkey
// writes it); the curve may also be named inside the ECPrivateKey.
std::optional<P256KeyPair> parse_p256_private_key_der(std::span<const std::uint8_t> der);
std::vector<std::uint8_t> p256_private_key_der(const P256KeyPair& key);

// r and s each at most 32 bytes once their sign byte is taken off, and
// neither zero.
std::optional<P256Signature> parse_ecdsa_signature_der(std::span<const std::uint8_t> der);
std::vector<std::uint8_t> ecdsa_signature_der(const P256Signature& signature);

}  // namespace hwid

#endif  // HWID_LICENCE_P256_DER_H_
