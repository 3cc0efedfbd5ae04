// The licence reader and check with the fixture's key, the public keys
// reader with the fixture's licence, and the private key reader that issue
// uses. None may crash, and nothing may check that was not signed: an
// accepted licence's signed text (the bytes before its signature line,
// without byte-order mark and CRs) is the one the key's owner signed, and
// accepted keys hold the one that signed it. A private key read is one
// encoding of one key: written again, it is the DER that was read, but for
// the curve's name that some tools repeat inside.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "licence/licence_check.h"
#include "licence/p256_der.h"
#include "licence/pem.h"
#include "licence/testdata/licence_fixture.h"
#include "machine/hwid.h"

namespace {

std::string_view signed_part(std::string_view licence) {
  return licence.substr(0, licence.find("signature: "));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hwid;
  if (size < 1) return 0;
  // The first byte picks what the rest is: a licence, a public key or a
  // private key.
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 3 == 2) {
    std::uint8_t der[512];
    const std::optional<std::size_t> length = pem_decode(rest, kPrivateKeyLabel, der);
    const std::optional<P256KeyPair> key =
        length ? parse_p256_private_key_der(std::span(der, *length)) : std::nullopt;
    if (key) {
      const std::vector<std::uint8_t> written = p256_private_key_der(*key);
      require(written.size() <= *length, "a private key reads from its one encoding");
      require(*length == written.size() + 12 ||
                  std::equal(written.begin(), written.end(), der),
              "a private key reads from its one encoding");
    }
    return 0;
  }
  const bool is_key = data[0] % 3 == 1;
  const std::string_view licence =
      is_key ? std::string_view(fixture::kOpensslLicence) : rest;
  const std::string_view key = is_key ? rest : std::string_view(fixture::kPublicKey);

  Licence read;
  LicenceFault fault;
  const LicenceStatus status = check_licence_signature(licence, key, read, fault);
  if (status == LicenceStatus::kValid) {
    require(read.signed_text == signed_part(fixture::kOpensslLicence),
            "only the signed text checks", read.signed_text);
    const std::optional<std::vector<P256Point>> keys = read_public_keys(key);
    require(keys && std::ranges::find(*keys, *read_public_key(fixture::kPublicKey)) !=
                        keys->end(),
            "only the signing key checks", key);
  }
  if (status == LicenceStatus::kMalformed) {
    require(fault.line <= licence.size() + 1 && !fault.reason.empty(),
            "a malformed licence says where and why", fault.reason);
  }

  // The C interface agrees, and writes no further than it is told.
  char value[16];
  std::memset(value, '#', sizeof value);
  const int field_status =
      hwid_licence_field(licence.data(), licence.size(), key.data(), key.size(),
                         "product", value, sizeof value - 1);
  require(value[sizeof value - 1] == '#', "nothing is written past the buffer");
  require((field_status == HWID_OK || field_status == HWID_BAD_ARGUMENT ||
           field_status == HWID_NO_SUCH_FIELD) == (status == LicenceStatus::kValid),
          "fields are read only from a licence whose signature checks");
  const int check_status =
      hwid_check_licence_for(licence.data(), licence.size(), key.data(), key.size(),
                             "9d95d5278cbd6ac4957bb0540dd6a07b");
  require(status == LicenceStatus::kValid ? check_status == HWID_OK
                                          : check_status == static_cast<int>(status),
          "the C interface gives the check's status");
  // Its lines too, read whole, each within its buffer, and only from a
  // licence whose signature checks.
  char name[16], line_value[16];
  std::memset(name, '#', sizeof name);
  std::memset(line_value, '#', sizeof line_value);
  for (std::size_t index = 0; index < 8; ++index) {
    const int line_status =
        hwid_licence_line(licence.data(), licence.size(), key.data(), key.size(), index,
                          name, sizeof name - 1, line_value, sizeof line_value - 1);
    require(name[sizeof name - 1] == '#' && line_value[sizeof line_value - 1] == '#',
            "nothing is written past the buffers");
    require((line_status == HWID_OK || line_status == HWID_BAD_ARGUMENT ||
             line_status == HWID_NO_SUCH_FIELD) == (status == LicenceStatus::kValid),
            "lines are read only from a licence whose signature checks");
    if (line_status == HWID_NO_SUCH_FIELD) break;
  }
  return 0;
}
