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

// `signed_text` and its signature line, signed with the fixture's key (or
// the other one).
std::string signed_licence(const std::string& signed_text,
                           const char* private_key = fixture::kPrivateKey) {
  std::vector<std::uint8_t> der(512);
  der.resize(*pem_decode(private_key, kPrivateKeyLabel, der));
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

// The call that takes everything: keys rotated, a day given, an identifier
// given. The same table runs over OpenSSL and under Wine over CNG.
TEST(HwidCheckLicenceGiven, KeysThatRotateAndTheDayTheProgramGives) {
  const std::string body = "identifier: " + std::string(kDev01) + "\n";
  const std::string by_old = signed_licence(body);
  const std::string by_new = signed_licence(body, fixture::kOtherPrivateKey);
  const std::string until_january =
      signed_licence(body + "expires: 2027-01-31\n", fixture::kOtherPrivateKey);
  const std::string old_key = fixture::kPublicKey, new_key = fixture::kOtherPublicKey;
  const std::string both = old_key + new_key;
  // A CR LF copy of the bundle, with empty lines around and between.
  std::string both_crlf = "\r\n";
  for (const char ch : old_key + "\n" + new_key + "\n")
    both_crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  const struct {
    const char* what;
    std::string licence;
    std::string keys;
    const char* identifier;
    const char* day;
    int status;
  } cases[] = {
      {"the old key's licence, both keys", by_old, both, kDev01, nullptr, HWID_OK},
      {"the new key's licence, both keys", by_new, both, kDev01, nullptr, HWID_OK},
      {"the new key's licence, the keys the other way", by_new, new_key + old_key, kDev01,
       nullptr, HWID_OK},
      {"the old key's licence, both keys in CR LF with empty lines", by_old, both_crlf,
       kDev01, nullptr, HWID_OK},
      {"the old key's licence, the new key alone", by_old, new_key, kDev01, nullptr,
       HWID_SIGNATURE_MISMATCH},
      {"the new key's licence, the old key alone", by_new, old_key, kDev01, nullptr,
       HWID_SIGNATURE_MISMATCH},
      {"a bundle with a private key's block", by_old, both + fixture::kPrivateKey, kDev01,
       nullptr, HWID_KEY_NOT_P256},
      {"a bundle with text between the keys", by_old, old_key + "next:\n" + new_key,
       kDev01, nullptr, HWID_KEY_NOT_P256},
      {"a bundle with a block cut short", by_old, both.substr(0, both.size() - 10),
       kDev01, nullptr, HWID_KEY_NOT_P256},
      {"a key with its NUL counted", by_old, std::string(old_key) + '\0', kDev01, nullptr,
       HWID_KEY_NOT_P256},
      {"only line ends", by_old, "\n\r\n", kDev01, nullptr, HWID_KEY_NOT_P256},
      {"on its last day", until_january, both, kDev01, "2027-01-31", HWID_OK},
      {"the day after", until_january, both, kDev01, "2027-02-01", HWID_LICENCE_EXPIRED},
      {"the day after, for another", until_january, both, kUnlisted, "2027-02-01",
       HWID_OTHER_IDENTIFIERS},
      {"no expiry, far on", by_new, both, kDev01, "9999-12-31", HWID_OK},
      {"a day that is none", until_january, both, kDev01, "2027-02-29",
       HWID_BAD_ARGUMENT},
      {"a day without its zeros", until_january, both, kDev01, "2027-1-31",
       HWID_BAD_ARGUMENT},
      {"a day with a time", until_january, both, kDev01, "2027-01-31T00:00",
       HWID_BAD_ARGUMENT},
      {"an empty day", until_january, both, kDev01, "", HWID_BAD_ARGUMENT},
      {"an identifier that is not one", by_old, both, "9d95d527", nullptr,
       HWID_BAD_ARGUMENT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hwid_check_licence_given(c.licence.data(), c.licence.size(), c.keys.data(),
                                       c.keys.size(), c.identifier, c.day),
              c.status)
        << c.what;
  }
  // Every call takes several keys.
  EXPECT_EQ(check_for(by_new, both.c_str(), kDev01), HWID_OK);
  char value[64];
  EXPECT_EQ(hwid_licence_field(until_january.data(), until_january.size(), both.data(),
                               both.size(), "expires", value, sizeof value),
            HWID_OK);
  EXPECT_STREQ(value, "2027-01-31");
}

// A licence of 65,000 bytes as issued (LF) checks the same once Notepad has
// saved it with CR LF, though that copy is longer than 64 KiB.
TEST(HwidCheckLicenceGiven, TheLimitCountsTheTextWithoutItsCrs) {
  std::string body = "identifier: " + std::string(kDev01) + "\n";
  for (int i = 0; body.size() < 64900; ++i)
    body += "note-" + std::to_string(i) + ": " + std::string(40, 'x') + "\n";
  const std::string licence = signed_licence(body);
  ASSERT_LE(licence.size(), kMaxLicenceSize);
  const std::string copy = crlf_with_bom(licence);
  ASSERT_GT(copy.size(), kMaxLicenceSize);
  EXPECT_EQ(check_for(copy, fixture::kPublicKey, kDev01), HWID_OK);
  const std::string over = signed_licence(body + "pad: " + std::string(1000, 'x') + "\n");
  ASSERT_GT(over.size(), kMaxLicenceSize);
  EXPECT_EQ(check_for(over, fixture::kPublicKey, kDev01), HWID_LICENCE_MALFORMED);
}

// The licence read whole, line by line, from a signed licence only.
TEST(HwidLicenceLine, ReadsEveryLineInOrderButTheSignature) {
  const std::string good = fixture::kOpensslLicence;
  const std::string keys = std::string(fixture::kOtherPublicKey) + fixture::kPublicKey;
  const auto line = [&](const std::string& licence, std::size_t index, char* name,
                        std::size_t name_size, char* value, std::size_t value_size) {
    return hwid_licence_line(licence.data(), licence.size(), keys.data(), keys.size(),
                             index, name, name_size, value, value_size);
  };
  char name[32], value[64];
  std::string lines;
  std::size_t index = 0;
  for (; line(good, index, name, sizeof name, value, sizeof value) == HWID_OK; ++index)
    lines += std::string(name) + ": " + value + "\n";
  EXPECT_EQ(index, 5u);
  EXPECT_EQ(lines + "signature: ", good.substr(0, lines.size() + 11));
  EXPECT_EQ(line(good, 5, name, sizeof name, value, sizeof value), HWID_NO_SUCH_FIELD);
  EXPECT_EQ(
      line(good, static_cast<std::size_t>(-1), name, sizeof name, value, sizeof value),
      HWID_NO_SUCH_FIELD);

  // Refused, with nothing written: short buffers (exact room passes), no
  // buffer, a licence changed after signing.
  std::string tampered = good;
  tampered[tampered.find("Acme")] = 'a';
  std::memset(name, '#', sizeof name);
  std::memset(value, '#', sizeof value);
  EXPECT_EQ(line(good, 0, name, sizeof "product" - 1, value, sizeof value),
            HWID_BAD_ARGUMENT);
  EXPECT_EQ(line(good, 0, name, sizeof name, value, sizeof "Acme Draw" - 1),
            HWID_BAD_ARGUMENT);
  EXPECT_EQ(line(good, 0, nullptr, sizeof name, value, sizeof value), HWID_BAD_ARGUMENT);
  EXPECT_EQ(line(good, 0, name, sizeof name, nullptr, sizeof value), HWID_BAD_ARGUMENT);
  EXPECT_EQ(line(tampered, 0, name, sizeof name, value, sizeof value),
            HWID_SIGNATURE_MISMATCH);
  EXPECT_EQ(std::string(name, sizeof name), std::string(sizeof name, '#'));
  EXPECT_EQ(std::string(value, sizeof value), std::string(sizeof value, '#'));
  EXPECT_EQ(line(good, 0, name, sizeof "product", value, sizeof "Acme Draw"), HWID_OK);
  EXPECT_STREQ(value, "Acme Draw");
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

  // The call that takes everything, with no identifier: this machine's.
  stand_in::reset({"dev01", 0x1A2B3C4D, "PC-4F"});
  EXPECT_EQ(
      hwid_check_licence_given(good.data(), good.size(), fixture::kPublicKey,
                               std::strlen(fixture::kPublicKey), nullptr, "2100-01-01"),
      HWID_LICENCE_EXPIRED);
  stand_in::reset({"dev02", 0x1A2B3C4D, "PC-4F"});
  EXPECT_EQ(hwid_check_licence_given(good.data(), good.size(), fixture::kPublicKey,
                                     std::strlen(fixture::kPublicKey), nullptr, nullptr),
            HWID_OTHER_IDENTIFIERS);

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
  EXPECT_EQ(
      hwid_check_licence_given(licence.data(), licence.size(), fixture::kPublicKey,
                               std::strlen(fixture::kPublicKey), nullptr, "2027-01-31"),
      HWID_OK);
}
#endif

}  // namespace
}  // namespace hwid
