#include "licence/p256_der.h"

#include <algorithm>

namespace hwid {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kSequence = 0x30, kInteger = 0x02, kBitString = 0x03,
                       kOctetString = 0x04, kObjectIdentifier = 0x06;
constexpr std::uint8_t kContext0 = 0xA0, kContext1 = 0xA1;

// id-ecPublicKey (1.2.840.10045.2.1) and prime256v1 (1.2.840.10045.3.1.7),
// their contents only.
constexpr std::uint8_t kEcPublicKeyOid[] = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01};
constexpr std::uint8_t kPrime256v1Oid[] = {0x2A, 0x86, 0x48, 0xCE,
                                           0x3D, 0x03, 0x01, 0x07};

// Reads DER values one after another from a byte range.
struct DerReader {
  Bytes rest;

  // The contents of the next value if it has tag `tag`, and moves past it.
  std::optional<Bytes> take(std::uint8_t tag) {
    if (rest.size() < 2 || rest[0] != tag) return std::nullopt;
    std::size_t length = rest[1];
    std::size_t header = 2;
    if (length == 0x81) {
      // The long form only where the short one cannot say it.
      if (rest.size() < 3 || rest[2] < 0x80) return std::nullopt;
      length = rest[2];
      header = 3;
    } else if (length > 0x80) {
      return std::nullopt;  // nothing here is 256 bytes or longer
    } else if (length == 0x80) {
      return std::nullopt;  // indefinite length is BER, not DER
    }
    if (rest.size() - header < length) return std::nullopt;
    const Bytes contents = rest.subspan(header, length);
    rest = rest.subspan(header + length);
    return contents;
  }

  bool take_exactly(std::uint8_t tag, Bytes expected) {
    const std::optional<Bytes> contents = take(tag);
    return contents && std::ranges::equal(*contents, expected);
  }

  bool at_end() const { return rest.empty(); }
};

void append_header(std::vector<std::uint8_t>& out, std::uint8_t tag, std::size_t length) {
  out.push_back(tag);
  if (length >= 0x80) out.push_back(0x81);
  out.push_back(static_cast<std::uint8_t>(length));
}

void append_value(std::vector<std::uint8_t>& out, std::uint8_t tag, Bytes contents) {
  append_header(out, tag, contents.size());
  out.insert(out.end(), contents.begin(), contents.end());
}

std::vector<std::uint8_t> algorithm_identifier() {
  std::vector<std::uint8_t> contents;
  append_value(contents, kObjectIdentifier, kEcPublicKeyOid);
  append_value(contents, kObjectIdentifier, kPrime256v1Oid);
  std::vector<std::uint8_t> out;
  append_value(out, kSequence, contents);
  return out;
}

bool take_algorithm_identifier(DerReader& reader) {
  const std::optional<Bytes> algorithm = reader.take(kSequence);
  if (!algorithm) return false;
  DerReader inner{*algorithm};
  return inner.take_exactly(kObjectIdentifier, kEcPublicKeyOid) &&
         inner.take_exactly(kObjectIdentifier, kPrime256v1Oid) && inner.at_end();
}

// A BIT STRING of whole bytes holding an uncompressed point.
std::optional<P256Point> point_of_bit_string(Bytes bits) {
  P256Point point;
  if (bits.size() != 1 + point.size() || bits[0] != 0 || bits[1] != 0x04)
    return std::nullopt;
  std::ranges::copy(bits.subspan(1), point.begin());
  return point;
}

std::vector<std::uint8_t> bit_string_of_point(const P256Point& point) {
  std::vector<std::uint8_t> bits(1 + point.size(), 0);  // no unused bits
  std::ranges::copy(point, bits.begin() + 1);
  return bits;
}

// A positive INTEGER of at most 32 bytes into `out`, right-aligned.
bool take_scalar(DerReader& reader, std::span<std::uint8_t, 32> out) {
  std::optional<Bytes> value = reader.take(kInteger);
  if (!value || value->empty()) return false;
  if ((*value)[0] & 0x80) return false;  // negative
  if ((*value)[0] == 0) {
    // A leading zero only where the next byte would read as negative.
    if (value->size() == 1 || !((*value)[1] & 0x80)) return false;
    *value = value->subspan(1);
  }
  if (value->size() > out.size()) return false;
  std::ranges::fill(out, 0);
  std::ranges::copy(*value, out.end() - static_cast<std::ptrdiff_t>(value->size()));
  return std::ranges::any_of(out, [](std::uint8_t byte) { return byte != 0; });
}

void append_scalar(std::vector<std::uint8_t>& out,
                   std::span<const std::uint8_t, 32> scalar) {
  Bytes value = scalar;
  while (value.size() > 1 && value[0] == 0) value = value.subspan(1);
  std::vector<std::uint8_t> contents;
  if (value[0] & 0x80) contents.push_back(0);
  contents.insert(contents.end(), value.begin(), value.end());
  append_value(out, kInteger, contents);
}

}  // namespace

std::optional<P256Point> parse_p256_public_key_der(std::span<const std::uint8_t> der) {
  DerReader outer{der};
  const std::optional<Bytes> info = outer.take(kSequence);
  if (!info || !outer.at_end()) return std::nullopt;
  DerReader reader{*info};
  if (!take_algorithm_identifier(reader)) return std::nullopt;
  const std::optional<Bytes> bits = reader.take(kBitString);
  if (!bits || !reader.at_end()) return std::nullopt;
  return point_of_bit_string(*bits);
}

std::vector<std::uint8_t> p256_public_key_der(const P256Point& point) {
  std::vector<std::uint8_t> contents = algorithm_identifier();
  append_value(contents, kBitString, bit_string_of_point(point));
  std::vector<std::uint8_t> out;
  append_value(out, kSequence, contents);
  return out;
}

std::optional<P256KeyPair> parse_p256_private_key_der(std::span<const std::uint8_t> der) {
  constexpr std::uint8_t kVersion0[] = {0};
  constexpr std::uint8_t kVersion1[] = {1};
  DerReader outer{der};
  const std::optional<Bytes> info = outer.take(kSequence);
  if (!info || !outer.at_end()) return std::nullopt;
  DerReader reader{*info};
  if (!reader.take_exactly(kInteger, kVersion0) || !take_algorithm_identifier(reader)) {
    return std::nullopt;
  }
  const std::optional<Bytes> private_key = reader.take(kOctetString);
  if (!private_key || !reader.at_end()) return std::nullopt;

  DerReader ec_outer{*private_key};
  const std::optional<Bytes> ec_key = ec_outer.take(kSequence);
  if (!ec_key || !ec_outer.at_end()) return std::nullopt;
  DerReader ec{*ec_key};
  P256KeyPair key;
  if (!ec.take_exactly(kInteger, kVersion1)) return std::nullopt;
  const std::optional<Bytes> scalar = ec.take(kOctetString);
  if (!ec.rest.empty() && ec.rest[0] == kContext0) {
    // The curve again, as some tools write it: it must be this one.
    const std::optional<Bytes> parameters = ec.take(kContext0);
    DerReader curve{parameters.value_or(Bytes{})};
    if (!parameters || !curve.take_exactly(kObjectIdentifier, kPrime256v1Oid) ||
        !curve.at_end()) {
      return std::nullopt;
    }
  }
  const std::optional<Bytes> public_key = ec.take(kContext1);
  if (!scalar || scalar->size() != key.private_scalar.size() || !public_key ||
      !ec.at_end()) {
    return std::nullopt;
  }
  DerReader public_reader{*public_key};
  const std::optional<Bytes> bits = public_reader.take(kBitString);
  if (!bits || !public_reader.at_end()) return std::nullopt;
  const std::optional<P256Point> point = point_of_bit_string(*bits);
  if (!point) return std::nullopt;
  std::ranges::copy(*scalar, key.private_scalar.begin());
  key.public_point = *point;
  return key;
}

std::vector<std::uint8_t> p256_private_key_der(const P256KeyPair& key) {
  constexpr std::uint8_t kVersion0[] = {0};
  constexpr std::uint8_t kVersion1[] = {1};
  std::vector<std::uint8_t> public_key;
  append_value(public_key, kBitString, bit_string_of_point(key.public_point));
  std::vector<std::uint8_t> ec_contents;
  append_value(ec_contents, kInteger, kVersion1);
  append_value(ec_contents, kOctetString, key.private_scalar);
  append_value(ec_contents, kContext1, public_key);
  std::vector<std::uint8_t> ec_key;
  append_value(ec_key, kSequence, ec_contents);

  std::vector<std::uint8_t> contents;
  append_value(contents, kInteger, kVersion0);
  const std::vector<std::uint8_t> algorithm = algorithm_identifier();
  contents.insert(contents.end(), algorithm.begin(), algorithm.end());
  append_value(contents, kOctetString, ec_key);
  std::vector<std::uint8_t> out;
  append_value(out, kSequence, contents);
  return out;
}

std::optional<P256Signature> parse_ecdsa_signature_der(
    std::span<const std::uint8_t> der) {
  if (der.size() > kMaxSignatureDerSize) return std::nullopt;
  DerReader outer{der};
  const std::optional<Bytes> value = outer.take(kSequence);
  if (!value || !outer.at_end()) return std::nullopt;
  DerReader reader{*value};
  P256Signature signature;
  if (!take_scalar(reader, std::span(signature).first<32>()) ||
      !take_scalar(reader, std::span(signature).last<32>()) || !reader.at_end()) {
    return std::nullopt;
  }
  return signature;
}

std::vector<std::uint8_t> ecdsa_signature_der(const P256Signature& signature) {
  std::vector<std::uint8_t> contents;
  append_scalar(contents, std::span(signature).first<32>());
  append_scalar(contents, std::span(signature).last<32>());
  std::vector<std::uint8_t> out;
  append_value(out, kSequence, contents);
  return out;
}

}  // namespace hwid
