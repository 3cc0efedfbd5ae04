#include "licence/licence_check.h"

#include <algorithm>
#include <cstdint>

#include "licence/p256.h"
#include "licence/pem.h"

namespace hwid {

std::optional<P256Point> read_public_key(std::string_view pem) {
  // Room for a little more than a P-256 key's 91 bytes, so that a longer
  // key is read whole and refused by its form.
  std::uint8_t der[128];
  const std::optional<std::size_t> length = pem_decode(pem, kPublicKeyLabel, der);
  if (!length) return std::nullopt;
  const std::optional<P256Point> point =
      parse_p256_public_key_der(std::span(der, *length));
  if (!point || !p256_public_key_usable(*point)) return std::nullopt;
  return point;
}

std::optional<std::vector<P256Point>> read_public_keys(std::string_view pem_text) {
  if (pem_text.size() > kMaxPublicKeysSize) return std::nullopt;
  const std::string_view end_line = "-----END PUBLIC KEY-----";
  std::vector<P256Point> keys;
  while (!pem_text.empty()) {
    if (pem_text.starts_with("\n") || pem_text.starts_with("\r\n")) {
      pem_text.remove_prefix(pem_text.find('\n') + 1);
      continue;
    }
    // A block runs to its END line; read_public_key checks the rest.
    std::size_t end = pem_text.find(end_line);
    if (end == std::string_view::npos) return std::nullopt;
    end = pem_text.find('\n', end);
    end = end == std::string_view::npos ? pem_text.size() : end + 1;
    const std::optional<P256Point> key = read_public_key(pem_text.substr(0, end));
    if (!key) return std::nullopt;
    keys.push_back(*key);
    pem_text.remove_prefix(end);
  }
  if (keys.empty()) return std::nullopt;
  return keys;
}

LicenceStatus check_licence_signature(std::string_view text,
                                      std::string_view public_keys_pem, Licence& licence,
                                      LicenceFault& fault) {
  const std::optional<std::vector<P256Point>> keys = read_public_keys(public_keys_pem);
  if (!keys) return LicenceStatus::kKeyNotP256;
  std::variant<Licence, LicenceFault> read = read_licence(text);
  if (auto* failed = std::get_if<LicenceFault>(&read)) {
    fault = std::move(*failed);
    return LicenceStatus::kMalformed;
  }
  Licence& read_one = std::get<Licence>(read);
  if (std::ranges::none_of(*keys, [&](const P256Point& key) {
        return p256_signature_matches(key, read_one.signed_text, read_one.signature);
      })) {
    return LicenceStatus::kSignatureMismatch;
  }
  licence = std::move(read_one);
  return LicenceStatus::kValid;
}

LicenceStatus check_licence_holder(const Licence& licence, std::string_view identifier,
                                   const CalendarDay& today) {
  if (!licence.lists_identifier(identifier)) return LicenceStatus::kOtherIdentifiers;
  if (licence.expires && *licence.expires < today) return LicenceStatus::kExpired;
  return LicenceStatus::kValid;
}

}  // namespace hwid
