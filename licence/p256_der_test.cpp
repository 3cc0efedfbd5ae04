// Keys and signatures as DER and PEM: OpenSSL's own files (the fixture)
// read, and written back byte for byte; anything else refused.
#include "licence/p256_der.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "licence/base64.h"
#include "licence/pem.h"
#include "licence/testdata/licence_fixture.h"

namespace hwid {
namespace {

std::vector<std::uint8_t> pem_der(std::string_view pem, std::string_view label) {
  std::vector<std::uint8_t> der(512);
  const std::optional<std::size_t> length = pem_decode(pem, label, der);
  if (!length) return {};
  der.resize(*length);
  return der;
}

std::vector<std::uint8_t> hex_bytes(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

TEST(P256Der, OpensslsKeysReadAndWriteBackByteForByte) {
  const std::vector<std::uint8_t> public_der =
      pem_der(fixture::kPublicKey, kPublicKeyLabel);
  const std::vector<std::uint8_t> private_der =
      pem_der(fixture::kPrivateKey, kPrivateKeyLabel);
  ASSERT_EQ(public_der.size(), 91u);
  ASSERT_EQ(private_der.size(), 138u);
  const std::optional<P256Point> point = parse_p256_public_key_der(public_der);
  const std::optional<P256KeyPair> pair = parse_p256_private_key_der(private_der);
  ASSERT_TRUE(point);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->public_point, *point);
  EXPECT_EQ(p256_public_key_der(*point), public_der);
  EXPECT_EQ(p256_private_key_der(*pair), private_der);
  EXPECT_EQ(pem_encode(kPublicKeyLabel, public_der), fixture::kPublicKey);
  EXPECT_EQ(pem_encode(kPrivateKeyLabel, private_der), fixture::kPrivateKey);
}

TEST(P256Der, APrivateKeyThatNamesItsCurveAgainReads) {
  // openssl pkcs8 -topk8 of an "EC PRIVATE KEY" keeps the curve inside.
  std::vector<std::uint8_t> der = pem_der(fixture::kPrivateKey, kPrivateKeyLabel);
  const std::vector<std::uint8_t> curve = hex_bytes("a00a06082a8648ce3d030107");
  der.insert(der.begin() + 27 + 2 + 39, curve.begin(), curve.end());  // after d
  der[2] = static_cast<std::uint8_t>(der[2] + curve.size());
  der[28] = static_cast<std::uint8_t>(der[28] + curve.size());
  der[30] = static_cast<std::uint8_t>(der[30] + curve.size());
  const std::optional<P256KeyPair> pair = parse_p256_private_key_der(der);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->public_point,
            parse_p256_public_key_der(pem_der(fixture::kPublicKey, kPublicKeyLabel)));
}

TEST(P256Der, RefusesOtherKeys) {
  const std::vector<std::uint8_t> good = pem_der(fixture::kPublicKey, kPublicKeyLabel);
  const auto changed = [&](std::size_t at, std::uint8_t byte) {
    std::vector<std::uint8_t> der = good;
    der[at] = byte;
    return der;
  };
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  const std::vector<std::vector<std::uint8_t>> refused = {
      {},
      std::vector<std::uint8_t>(good.begin(), good.end() - 1),
      longer,
      changed(22, 0x08),  // P-256's OID ends 07: this is another curve
      changed(26, 0x02),  // a compressed point, which would need arithmetic to use
      changed(25, 0x01),  // a BIT STRING with unused bits
      changed(0, 0x31),   // a SET, not a SEQUENCE
      // secp384r1 (OID 1.3.132.0.34), a whole key:
      hex_bytes(
          "3076301006072a8648ce3d020106052b8104002203620004b72b0232230209650d5db54e03"
          "bb04f18ad3130af704ca6881a1195a61bf0086f2b27b2764f5ceb0b2714120cba5016d7b"
          "955c0c3990df8902f4da1a007a663937eba303ce8e4acbf7ce55b9b7d83c260cac6d95b2"
          "e3d5f3a92e401f45dc4d8e"),
  };
  for (const auto& der : refused) EXPECT_EQ(parse_p256_public_key_der(der), std::nullopt);
  EXPECT_EQ(parse_p256_private_key_der(good), std::nullopt);
}

TEST(P256Der, SignaturesWriteAsOpensslDoes) {
  // Integers in their shortest form, a zero byte before a high bit.
  P256Signature signature{};
  signature[0] = 0x80;
  signature[32 + 31] = 0x05;
  EXPECT_EQ(ecdsa_signature_der(signature),
            hex_bytes("302602210080" + std::string(62, '0') + "020105"));
  EXPECT_EQ(parse_ecdsa_signature_der(ecdsa_signature_der(signature)), signature);
  // 33 bytes without the sign byte is too long for P-256.
  EXPECT_EQ(parse_ecdsa_signature_der(
                hex_bytes("3026022101" + std::string(64, '0') + "020105")),
            std::nullopt);
}

TEST(Pem, StrictButForLineEnds) {
  const std::string good = fixture::kPublicKey;
  std::string crlf;
  for (const char ch : good)
    crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  const std::string unended = good.substr(0, good.size() - 1);
  std::vector<std::uint8_t> out(512);
  for (const std::string& text : {good, crlf, unended, good + "\n\r\n"}) {
    EXPECT_EQ(pem_decode(text, kPublicKeyLabel, out), 91u) << text;
  }
  const std::size_t body = good.find('\n') + 1;
  // The first body line 4 characters short, the last 4 longer: the same
  // base64, in lines that are not PEM's.
  const std::size_t end = good.find("-----END") - 1;
  const std::string short_first_line = good.substr(0, body + 10) +
                                       good.substr(body + 14, end - body - 14) + "AAAA" +
                                       good.substr(end);
  const std::string spaced = good.substr(0, body + 4) + " " + good.substr(body + 4);
  for (const std::string& text :
       {std::string(), " " + good, good + "x", "x\n" + good, good.substr(0, body),
        std::string("-----BEGIN PUBLIC KEY-----\n-----END PUBLIC KEY-----\n"), spaced,
        short_first_line, std::string(fixture::kPrivateKey),
        good + std::string(1, '\0')}) {
    EXPECT_EQ(pem_decode(text, kPublicKeyLabel, out), std::nullopt) << text;
  }
  EXPECT_EQ(pem_decode(good, kPublicKeyLabel, std::span(out).first(90)), std::nullopt);
}

}  // namespace
}  // namespace hwid
