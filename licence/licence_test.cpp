// The licence format as text: what reads, what is refused and at which
// line, and what the signature covers. No cryptography runs here.
#include "licence/licence.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "licence/base64.h"
#include "licence/clock_days.h"

namespace hwid {
namespace {

// A well-formed DER signature (r = 1, s = 1): the reader checks form only.
constexpr char kSignatureLine[] = "signature: MAYCAQECAQE=\n";
constexpr char kIdentifierLine[] = "identifier: 9d95d5278cbd6ac4957bb0540dd6a07b\n";

const Licence& read_ok(const std::variant<Licence, LicenceFault>& read) {
  if (const auto* fault = std::get_if<LicenceFault>(&read)) {
    ADD_FAILURE() << "line " << fault->line << ": " << fault->reason;
    static const Licence none{};
    return none;
  }
  return std::get<Licence>(read);
}

TEST(Licence, ReadsFieldsInOrderAndSignsEveryByteBeforeTheSignature) {
  const std::string signed_text = std::string("product: Draw\n") + kIdentifierLine +
                                  "identifier: 19b1b73d63d4c9ea79f8ca57e9d67095\n"
                                  "expires: 2028-02-29\nlicensee: Zoë Müller\n";
  const auto read = read_licence(signed_text + kSignatureLine);
  const Licence& licence = read_ok(read);
  EXPECT_EQ(licence.signed_text, signed_text);
  ASSERT_EQ(licence.fields.size(), 5u);
  EXPECT_EQ(licence.fields[1].name, "identifier");
  EXPECT_TRUE(licence.lists_identifier("19b1b73d63d4c9ea79f8ca57e9d67095"));
  EXPECT_FALSE(licence.lists_identifier("19B1B73D63D4C9EA79F8CA57E9D67095"));
  EXPECT_EQ(licence.field("licensee"), "Zoë Müller");
  EXPECT_EQ(licence.field("identifier"), std::nullopt);
  EXPECT_EQ(licence.field("edition"), std::nullopt);
  EXPECT_EQ(licence.expires, (CalendarDay{2028, 2, 29}));
  P256Signature expected{};
  expected[31] = expected[63] = 1;
  EXPECT_EQ(licence.signature, expected);
}

TEST(Licence, CrLfAndAByteOrderMarkReadAsTheLfCopy) {
  const std::string lf =
      std::string("product: Draw\n") + kIdentifierLine + kSignatureLine;
  const std::string crlf =
      "\xEF\xBB\xBFproduct: Draw\r\n" +
      std::string(kIdentifierLine, sizeof kIdentifierLine - 2) + "\r\n" +
      std::string(kSignatureLine, sizeof kSignatureLine - 2) + "\r\n\r\n";
  EXPECT_EQ(read_ok(read_licence(crlf)).signed_text,
            read_ok(read_licence(lf)).signed_text);
  // The signature line may end the text without a line end.
  const std::string unended = lf.substr(0, lf.size() - 1);
  EXPECT_EQ(read_ok(read_licence(unended)).signed_text,
            read_ok(read_licence(lf)).signed_text);
}

TEST(Licence, RefusesMalformedTextsAtTheirLine) {
  const std::string id = kIdentifierLine, sig = kSignatureLine;
  const struct {
    std::string text;
    std::size_t line;
    const char* reason_part;
  } cases[] = {
      {"", 1, "no signature"},
      {id, 2, "no signature"},
      {id + "product: Draw", 3, "no signature"},
      {sig, 1, "no identifier"},
      {"product: Draw\n" + sig, 2, "no identifier"},
      {"\n" + id + sig, 1, "name: value"},
      {id + "Product: Draw\n" + sig, 2, "name: value"},
      {id + "product:Draw\n" + sig, 2, "name: value"},
      {id + "product Draw\n" + sig, 2, "name: value"},
      {id + "pro duct: Draw\n" + sig, 2, "name: value"},
      {id + "product: \n" + sig, 2, "UTF-8"},
      {id + "product: a\tb\n" + sig, 2, "control"},
      {id + "product: a\rb\n" + sig, 2, "control"},
      {id + "product: a\r\r\n" + sig, 2, "control"},
      {id + "product: \xC2\x85\n" + sig, 2, "control"},        // NEL, a C1 control
      {id + "product: \xC3\n" + sig, 2, "UTF-8"},              // cut short
      {id + "product: \xC0\xAF\n" + sig, 2, "UTF-8"},          // overlong '/'
      {id + "product: \xED\xA0\x80\n" + sig, 2, "UTF-8"},      // a surrogate
      {id + "product: \xF4\x90\x80\x80\n" + sig, 2, "UTF-8"},  // past U+10FFFF
      {id + "product: a\n" + "product: b\n" + sig, 3, "twice"},
      {id + "expires: 2030-01-01\nexpires: 2030-01-01\n" + sig, 3, "twice"},
      {id + "signature: MAYCAQECAQE=\n" + sig, 3, "after the signature"},
      {id + sig + "x", 3, "after the signature"},
      {id + sig + " \n", 3, "after the signature"},
      {"identifier: 9D95D5278CBD6AC4957BB0540DD6A07B\n" + sig, 1, "lower-case"},
      {"identifier: 9d95d5278cbd6ac4957bb0540dd6a07\n" + sig, 1, "lower-case"},
      {"identifier: 9d95d5278cbd6ac4957bb0540dd6a07b \n" + sig, 1, "lower-case"},
      {id + "expires: 2027-02-29\n" + sig, 2, "YYYY-MM-DD"},
      {id + "expires: 2026-13-01\n" + sig, 2, "YYYY-MM-DD"},
      {id + "expires: 2026-1-01\n" + sig, 2, "YYYY-MM-DD"},
      {id + "expires: 0000-01-01\n" + sig, 2, "YYYY-MM-DD"},
      {id + "signature: MAYCAQECAQE\n", 2, "base64"},   // no padding
      {id + "signature: MAYCAQECAQF=\n", 2, "base64"},  // bits left over
      {id + "signature: MAYC AQECAQE=\n", 2, "base64"},
      {id + "signature: MAcCAQECAgAB\n", 2, "DER"},      // s with a needless zero
      {id + "signature: MAYCAQACAQE=\n", 2, "DER"},      // r = 0
      {id + "signature: MAYCAf8CAQE=\n", 2, "DER"},      // r negative
      {id + "signature: MAgCAQECAQEAAA==\n", 2, "DER"},  // bytes after s
      {id + "signature: MIEGAgEBAgEB\n", 2, "DER"},      // a long length needlessly
  };
  for (const auto& c : cases) {
    const auto read = read_licence(c.text);
    const auto* fault = std::get_if<LicenceFault>(&read);
    ASSERT_NE(fault, nullptr) << c.text;
    EXPECT_EQ(fault->line, c.line) << c.text << fault->reason;
    EXPECT_NE(fault->reason.find(c.reason_part), std::string::npos)
        << c.text << " gave: " << fault->reason;
  }
}

TEST(Licence, RefusesATextOver64KiBBeforeReadingIt) {
  std::string text = std::string(kIdentifierLine) + kSignatureLine;
  text.insert(0, "note: " + std::string(kMaxLicenceSize - text.size() - 7, 'x') + "\n");
  ASSERT_EQ(text.size(), kMaxLicenceSize);
  EXPECT_TRUE(std::holds_alternative<Licence>(read_licence(text)));
  text = "x" + text;
  const auto read = read_licence(text);
  ASSERT_TRUE(std::holds_alternative<LicenceFault>(read));
  EXPECT_EQ(std::get<LicenceFault>(read).line, 0u);
}

TEST(Licence, SignaturesOfEveryDerLengthRead) {
  // r and s of 1 to 32 bytes, with and without the sign byte: DER of 8 to
  // 72 bytes, as ECDSA's values vary.
  for (const int r_top : {0x01, 0x7F, 0x80, 0xFF}) {
    P256Signature signature{};
    signature[0] = static_cast<std::uint8_t>(r_top);
    signature[63] = 1;
    const std::vector<std::uint8_t> der = ecdsa_signature_der(signature);
    EXPECT_EQ(der.size(), r_top >= 0x80 ? 40u : 39u);
    const auto read = read_licence(std::string(kIdentifierLine) +
                                   "signature: " + base64_encode(der) + "\n");
    EXPECT_EQ(read_ok(read).signature, signature);
  }
}

TEST(CalendarDay, OnlyRealDays) {
  EXPECT_EQ(parse_calendar_day("2024-02-29"), (CalendarDay{2024, 2, 29}));
  EXPECT_EQ(parse_calendar_day("2000-02-29"), (CalendarDay{2000, 2, 29}));
  EXPECT_EQ(parse_calendar_day("9999-12-31"), (CalendarDay{9999, 12, 31}));
  for (const char* text :
       {"1900-02-29", "2023-02-29", "2026-04-31", "2026-00-10", "2026-01-00",
        "2026-01-32", "26-01-01", "2026/01/01", "2026-01-01 ", "+026-01-01", ""}) {
    EXPECT_EQ(parse_calendar_day(text), std::nullopt) << text;
  }
  EXPECT_EQ(calendar_day_text({7, 3, 9}), "0007-03-09");
  // The clocks' day of a time in seconds since 1970 (UTC).
  EXPECT_EQ(day_of_unix_time(0), (CalendarDay{1970, 1, 1}));
  EXPECT_EQ(day_of_unix_time(-1), (CalendarDay{1969, 12, 31}));
  EXPECT_EQ(day_of_unix_time(951868799), (CalendarDay{2000, 2, 29}));
  EXPECT_EQ(day_of_unix_time(4102444800), (CalendarDay{2100, 1, 1}));
  EXPECT_LT((CalendarDay{2026, 12, 31}), (CalendarDay{2027, 1, 1}));
}

TEST(Base64, EncodesAndDecodesStrictly) {
  const struct {
    const char* bytes;
    const char* text;
  } known[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& k : known) {
    const std::string bytes = k.bytes;
    EXPECT_EQ(base64_encode(
                  {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}),
              k.text);
    std::uint8_t out[8];
    const auto length = base64_decode(k.text, out);
    ASSERT_TRUE(length) << k.text;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), *length), bytes);
  }
  std::uint8_t out[8];
  for (const char* text : {"Zg=", "Zg", "Zh==", "Zm9=", "Z===", "====", "Zg==Zg==",
                           "Zm9v\n", "Zm-v", "Zm_v", "=Zm9"}) {
    EXPECT_EQ(base64_decode(text, out), std::nullopt) << text;
  }
  EXPECT_EQ(base64_decode("Zm9vYmFyYmF6", std::span(out, 8)), std::nullopt);  // 9 bytes
}

}  // namespace
}  // namespace hwid
