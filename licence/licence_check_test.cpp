// The check over the platform's own cryptography (CNG under Wine, OpenSSL
// natively), against a licence that the openssl command line signed.
#include "licence/licence_check.h"

#include <gtest/gtest.h>

#include <string>

#include "licence/p256.h"
#include "licence/pem.h"
#include "licence/testdata/licence_fixture.h"

namespace hwid {
namespace {

constexpr char kListed[] = "19b1b73d63d4c9ea79f8ca57e9d67095";
constexpr char kUnlisted[] = "0123456789abcdef0123456789abcdef";

LicenceStatus signature_status(std::string_view text,
                               std::string_view key = fixture::kPublicKey) {
  Licence licence;
  LicenceFault fault;
  return check_licence_signature(text, key, licence, fault);
}

Licence checked(std::string_view text) {
  Licence licence;
  LicenceFault fault;
  EXPECT_EQ(check_licence_signature(text, fixture::kPublicKey, licence, fault),
            LicenceStatus::kValid)
      << fault.line << ": " << fault.reason;
  return licence;
}

TEST(LicenceCheck, AcceptsOpensslsLicenceForItsIdentifiersThroughItsLastDay) {
  const Licence licence = checked(fixture::kOpensslLicence);
  EXPECT_EQ(licence.field("licensee"), "Zoë Müller");
  EXPECT_EQ(check_licence_holder(licence, kListed, {2099, 12, 31}),
            LicenceStatus::kValid);
  EXPECT_EQ(check_licence_holder(licence, kListed, {2100, 1, 1}),
            LicenceStatus::kExpired);
  EXPECT_EQ(check_licence_holder(licence, kUnlisted, {2026, 1, 1}),
            LicenceStatus::kOtherIdentifiers);
  // The identifier comes first: another's expired licence is another's.
  EXPECT_EQ(check_licence_holder(licence, kUnlisted, {2100, 1, 1}),
            LicenceStatus::kOtherIdentifiers);
}

TEST(LicenceCheck, ACrLfCopyWithAByteOrderMarkChecksTheSame) {
  std::string copy = "\xEF\xBB\xBF";
  for (const char ch : std::string(fixture::kOpensslLicence)) {
    copy += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  }
  checked(copy);
}

TEST(LicenceCheck, RefusesEverySingleByteChange) {
  const std::string original = fixture::kOpensslLicence;
  for (std::size_t i = 0; i < original.size(); ++i) {
    for (const int flip : {0x01, 0x20, 0x80}) {
      std::string changed = original;
      changed[i] = static_cast<char>(changed[i] ^ flip);
      const LicenceStatus status = signature_status(changed);
      // A CR before the last LF is a line end; nothing else may pass.
      if (changed.substr(i) == "\r" || changed.substr(i, 2) == "\r\n") continue;
      EXPECT_TRUE(status == LicenceStatus::kMalformed ||
                  status == LicenceStatus::kSignatureMismatch)
          << "byte " << i << " ^ " << flip << " gave " << static_cast<int>(status);
    }
  }
}

TEST(LicenceCheck, RefusesAnotherVendorsKeyAndKeysThatAreNotP256) {
  EXPECT_EQ(signature_status(fixture::kOpensslLicence, fixture::kOtherPublicKey),
            LicenceStatus::kSignatureMismatch);
  // A point off the curve: the last byte of Y changed.
  std::vector<std::uint8_t> der(128);
  der.resize(*pem_decode(fixture::kPublicKey, kPublicKeyLabel, der));
  der.back() ^= 1;
  const std::string off_curve = pem_encode(kPublicKeyLabel, der);
#ifdef _WIN32
  // Windows' CNG refuses such a point on import, but Wine's imports it, so
  // that it then matches no signature: refused either way.
  const LicenceStatus status = signature_status(fixture::kOpensslLicence, off_curve);
  EXPECT_TRUE(status == LicenceStatus::kKeyNotP256 ||
              status == LicenceStatus::kSignatureMismatch);
  for (const std::string_view key :
       {std::string_view(fixture::kPrivateKey), std::string_view()}) {
#else
  for (const std::string_view key :
       {std::string_view(off_curve), std::string_view(fixture::kPrivateKey),
        std::string_view()}) {
#endif
    EXPECT_EQ(signature_status(fixture::kOpensslLicence, key),
              LicenceStatus::kKeyNotP256);
    // The key is judged before the licence's form.
    EXPECT_EQ(signature_status("not a licence", key), LicenceStatus::kKeyNotP256);
  }
}

TEST(LicenceCheck, KeysMadeAndLicencesSignedHereCheck) {
  const std::optional<P256KeyPair> key = p256_generate_key();
  ASSERT_TRUE(key);
  const std::string public_key =
      pem_encode(kPublicKeyLabel, p256_public_key_der(key->public_point));
  const std::string text = std::string("identifier: ") + kListed + "\n";
  const std::optional<P256Signature> signature = p256_sign(*key, text);
  ASSERT_TRUE(signature);
  EXPECT_TRUE(p256_signature_matches(key->public_point, text, *signature));
  EXPECT_FALSE(p256_signature_matches(key->public_point, text + " ", *signature));
  // The fixture's private key signs what its public key checks.
  std::vector<std::uint8_t> der(512);
  der.resize(*pem_decode(fixture::kPrivateKey, kPrivateKeyLabel, der));
  const std::optional<P256KeyPair> fixture_key = parse_p256_private_key_der(der);
  ASSERT_TRUE(fixture_key);
  const std::optional<P256Signature> fixture_signature = p256_sign(*fixture_key, text);
  ASSERT_TRUE(fixture_signature);
  EXPECT_TRUE(p256_signature_matches(*read_public_key(fixture::kPublicKey), text,
                                     *fixture_signature));
}

}  // namespace
}  // namespace hwid
