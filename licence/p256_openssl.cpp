// Keys reach OpenSSL as the DER it reads itself, so that it, not this
// file, decides what a valid key is.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

#include "licence/p256.h"

namespace hwid {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, KeyFree>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, ContextFree>;

const unsigned char* der_start(const std::vector<std::uint8_t>& der) {
  return der.data();
}

KeyPointer public_key(const P256Point& point) {
  const std::vector<std::uint8_t> der = p256_public_key_der(point);
  const unsigned char* start = der_start(der);
  return KeyPointer(d2i_PUBKEY(nullptr, &start, static_cast<long>(der.size())));
}

KeyPointer private_key(const P256KeyPair& key) {
  const std::vector<std::uint8_t> der = p256_private_key_der(key);
  const unsigned char* start = der_start(der);
  return KeyPointer(d2i_AutoPrivateKey(nullptr, &start, static_cast<long>(der.size())));
}

}  // namespace

bool p256_public_key_usable(const P256Point& point) {
  return public_key(point) != nullptr;
}

bool p256_signature_matches(const P256Point& point, std::string_view message,
                            const P256Signature& signature) {
  const KeyPointer key = public_key(point);
  const DigestContext context(EVP_MD_CTX_new());
  if (!key || !context ||
      EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) !=
          1) {
    return false;
  }
  const std::vector<std::uint8_t> der = ecdsa_signature_der(signature);
  return EVP_DigestVerify(context.get(), der.data(), der.size(),
                          reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

std::optional<P256KeyPair> p256_generate_key() {
  const KeyPointer key(EVP_EC_gen("P-256"));
  if (!key) return std::nullopt;
  // OpenSSL's PKCS#8 holds both halves, as this project reads them.
  PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key.get());
  if (!info) return std::nullopt;
  unsigned char* der = nullptr;
  const int length = i2d_PKCS8_PRIV_KEY_INFO(info, &der);
  PKCS8_PRIV_KEY_INFO_free(info);
  if (length <= 0) return std::nullopt;
  std::optional<P256KeyPair> pair =
      parse_p256_private_key_der(std::span(der, static_cast<std::size_t>(length)));
  OPENSSL_clear_free(der, static_cast<std::size_t>(length));
  return pair;
}

std::optional<P256Signature> p256_sign(const P256KeyPair& key, std::string_view message) {
  const KeyPointer private_half = private_key(key);
  const DigestContext context(EVP_MD_CTX_new());
  if (!private_half || !context ||
      EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr,
                         private_half.get()) != 1) {
    return std::nullopt;
  }
  unsigned char der[kMaxSignatureDerSize];
  std::size_t length = sizeof der;
  if (EVP_DigestSign(context.get(), der, &length,
                     reinterpret_cast<const unsigned char*>(message.data()),
                     message.size()) != 1) {
    return std::nullopt;
  }
  return parse_ecdsa_signature_der(std::span(der, length));
}

}  // namespace hwid
