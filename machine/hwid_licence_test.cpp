// The licence checks of the C interface. One table of licences gives the
// same statuses in every build: natively over OpenSSL, under Wine over
// CNG. The licences are the openssl command line's (the fixture) and
// variants of it; those that need a new signature are signed here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "licence/base64.h"
#include "licence/licence.h"
#include "licence/p256.h"
#include "licence/pem.h"
#include "licence/testdata/licence_fixture.h"
#include "machine/hwid.h"

#ifndef _WIN32
#include "licence/clock_stand_in.h"
#include "machine/query_platform_stand_in.h"
#endif

namespace hwid {
namespace {

// The fixture's identifiers: dev01 on PC-4F with serial 1A2B-3C4D, and one
// other.
constexpr char kDev01[] = "9d95d5278cbd6ac4957bb0540dd6a07b";
constexpr char kUnlisted[] = "0123456789abcdef0123456789abcdef";

// `signed_text` and its signature line, signed with the fixture's key.
std::string signed_licence(const std::string& signed_text) {
  std::vector<std::uint8_t> der(512);
  der.resize(*pem_decode(fixture::kPrivateKey, kPrivateKeyLabel, der));
  const std::optional<P256KeyPair> key = parse_p256_private_key_der(der);
  const std::optional<P256Signature> signature = p256_sign(*key, signed_text);
  EXPECT_TRUE(signature);
  const std::vector<std::uint8_t> signature_der = ecdsa_signature_der(*signature);
  return signed_text + "signature: " + base64_encode(signature_der) + "\n";
}

std::string crlf_with_bom(std::string_view text) {
  std::string copy = "\xEF\xBB\xBF";
  for (const char ch : text)
    copy += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  return copy;
}

int check_for(const std::string& licence, const char* key, const char* identifier) {
  return hwid_check_licence_for(licence.data(), licence.size(), key,
                                key ? std::strlen(key) : 0, identifier);
}

TEST(HwidCheckLicenceFor, OneTableOfLicencesOneStatusEach) {
  const std::string good = fixture::kOpensslLicence;
  std::string tampered = good;
  tampered[tampered.find("Acme")] = 'a';
  const std::string body = "identifier: " + std::string(kDev01) + "\n";
  const struct {
    const char* what;
    std::string licence;
    const char* key;
    const char* identifier;
    int status;
  } cases[] = {
      {"openssl's licence", good, fixture::kPublicKey, kDev01, HWID_OK},
      {"the identifier in upper case", good, fixture::kPublicKey,
       "9D95D5278CBD6AC4957BB0540DD6A07B", HWID_OK},
      {"a CR LF copy with a byte-order mark", crlf_with_bom(good), fixture::kPublicKey,
       kDev01, HWID_OK},
      {"no expiry", signed_licence(body), fixture::kPublicKey, kDev01, HWID_OK},
      {"another identifier", good, fixture::kPublicKey, kUnlisted,
       HWID_OTHER_IDENTIFIERS},
      {"expired", signed_licence(body + "expires: 2001-01-01\n"), fixture::kPublicKey,
       kDev01, HWID_LICENCE_EXPIRED},
      {"expired, for another", signed_licence(body + "expires: 2001-01-01\n"),
       fixture::kPublicKey, kUnlisted, HWID_OTHER_IDENTIFIERS},
      {"a byte changed", tampered, fixture::kPublicKey, kDev01, HWID_SIGNATURE_MISMATCH},
      {"another vendor's key", good, fixture::kOtherPublicKey, kDev01,
       HWID_SIGNATURE_MISMATCH},
      {"a field given twice", signed_licence(body + "seats: 1\nseats: 2\n"),
       fixture::kPublicKey, kDev01, HWID_LICENCE_MALFORMED},
      {"text after the signature", good + "x\n", fixture::kPublicKey, kDev01,
       HWID_LICENCE_MALFORMED},
      {"longer than 64 KiB", std::string(kMaxLicenceSize + 1, '\n'), fixture::kPublicKey,
       kDev01, HWID_LICENCE_MALFORMED},
      {"empty", "", fixture::kPublicKey, kDev01, HWID_LICENCE_MALFORMED},
      {"a private key for the public one", good, fixture::kPrivateKey, kDev01,
       HWID_KEY_NOT_P256},
      {"a bad key and a malformed licence", "x", fixture::kPrivateKey, kDev01,
       HWID_KEY_NOT_P256},
      {"no key (NULL, length 0)", good, nullptr, kDev01, HWID_KEY_NOT_P256},
      {"no identifier", good, fixture::kPublicKey, nullptr, HWID_BAD_ARGUMENT},
      {"an identifier too long", good, fixture::kPublicKey,
       "9d95d5278cbd6ac4957bb0540dd6a07b0", HWID_BAD_ARGUMENT},
      {"an identifier not hex", good, fixture::kPublicKey,
       "9d95d5278cbd6ac4957bb0540dd6a07g", HWID_BAD_ARGUMENT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_for(c.licence, c.key, c.identifier), c.status) << c.what;
  }
  EXPECT_EQ(hwid_check_licence_for(nullptr, 1, fixture::kPublicKey,
                                   std::strlen(fixture::kPublicKey), kDev01),
            HWID_BAD_ARGUMENT);
  EXPECT_EQ(hwid_check_licence_for(good.data(), good.size(), nullptr, 1, kDev01),
            HWID_BAD_ARGUMENT);
}

TEST(HwidLicenceField, ReadsFieldsOnlyFromASignedLicence) {
  const std::string good = fixture::kOpensslLicence;
  const auto field = [&](const std::string& licence, const char* name, char* value,
                         std::size_t size) {
    return hwid_licence_field(licence.data(), licence.size(), fixture::kPublicKey,
                              std::strlen(fixture::kPublicKey), name, value, size);
  };
  char value[64];
  ASSERT_EQ(field(good, "licensee", value, sizeof value), HWID_OK);
  EXPECT_STREQ(value, "Zoë Müller");
  ASSERT_EQ(field(good, "expires", value, sizeof value), HWID_OK);
  EXPECT_STREQ(value, "2099-12-31");
  EXPECT_EQ(field(good, "edition", value, sizeof value), HWID_NO_SUCH_FIELD);

  // Refused, with nothing written: a short buffer, names that are not
  // fields, a licence changed after signing.
  std::string tampered = good;
  tampered[tampered.find("Zo")] = 'X';
  std::memset(value, '#', sizeof value);
  EXPECT_EQ(field(good, "licensee", value, std::strlen("Zoë Müller")), HWID_BAD_ARGUMENT);
  EXPECT_EQ(field(good, "identifier", value, sizeof value), HWID_BAD_ARGUMENT);
  EXPECT_EQ(field(good, "signature", value, sizeof value), HWID_BAD_ARGUMENT);
  EXPECT_EQ(field(good, "Licensee", value, sizeof value), HWID_BAD_ARGUMENT);
  EXPECT_EQ(field(good, nullptr, value, sizeof value), HWID_BAD_ARGUMENT);
  EXPECT_EQ(field(good, "licensee", nullptr, sizeof value), HWID_BAD_ARGUMENT);
  EXPECT_EQ(field(tampered, "licensee", value, sizeof value), HWID_SIGNATURE_MISMATCH);
  EXPECT_EQ(std::string(value, sizeof value), std::string(sizeof value, '#'));
  // Exactly room for the value and its terminator.
  EXPECT_EQ(field(good, "licensee", value, std::strlen("Zoë Müller") + 1), HWID_OK);
}

#ifndef _WIN32
// This machine's identifier through the stand-in platform and clock.
TEST(HwidCheckLicence, ChecksThisMachinesIdentifierAndTodayAfterTheSignature) {
  const std::string good = fixture::kOpensslLicence;
  const auto check = [&](const std::string& licence) {
    return hwid_check_licence(licence.data(), licence.size(), fixture::kPublicKey,
                              std::strlen(fixture::kPublicKey));
  };
  stand_in::set_today({2026, 6, 15});
  stand_in::reset({"dev01", 0x1A2B3C4D, "PC-4F"});
  EXPECT_EQ(check(good), HWID_OK);
  stand_in::reset({"dev02", 0x1A2B3C4D, "PC-4F"});
  EXPECT_EQ(check(good), HWID_OTHER_IDENTIFIERS);
  // The first failed query decides, after the signature and before expiry.
  stand_in::reset({std::nullopt, 0x1A2B3C4D, "PC-4F"});
  EXPECT_EQ(check(good), HWID_USER_NAME_FAILED);
  std::string tampered = good;
  tampered[tampered.find("Acme")] = 'a';
  stand_in::reset({std::nullopt, 0x1A2B3C4D, "PC-4F"});
  EXPECT_EQ(check(tampered), HWID_SIGNATURE_MISMATCH);
  EXPECT_TRUE(stand_in::calls().empty());

  stand_in::reset({"dev01", 0x1A2B3C4D, "PC-4F"});
  stand_in::set_today({2099, 12, 31});
  EXPECT_EQ(check(good), HWID_OK);
  stand_in::set_today({2100, 1, 1});
  EXPECT_EQ(check(good), HWID_LICENCE_EXPIRED);
  stand_in::set_today({2026, 6, 15});
}
#else
// Under Wine: a licence for the identifier this machine gives.
TEST(HwidCheckLicence, AcceptsALicenceForThisMachinesIdentifier) {
  char identifier[HWID_IDENTIFIER_SIZE];
  ASSERT_EQ(hwid_machine_identifier(identifier, sizeof identifier), HWID_OK);
  const std::string licence =
      signed_licence("identifier: " + std::string(identifier) + "\n");
  EXPECT_EQ(hwid_check_licence(licence.data(), licence.size(), fixture::kPublicKey,
                               std::strlen(fixture::kPublicKey)),
            HWID_OK);
  const std::string other =
      signed_licence("identifier: " + std::string(kUnlisted) + "\n");
  EXPECT_EQ(hwid_check_licence(other.data(), other.size(), fixture::kPublicKey,
                               std::strlen(fixture::kPublicKey)),
            HWID_OTHER_IDENTIFIERS);
}
#endif

}  // namespace
}  // namespace hwid
