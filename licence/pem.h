// PEM text (RFC 7468) as OpenSSL writes a key: a BEGIN line, the DER in
// base64 lines of 64 characters (the last may be shorter), an END line.
// Reading is strict, but for line ends: LF or CR LF, and any number after
// the END line.
#ifndef HWID_LICENCE_PEM_H_
#define HWID_LICENCE_PEM_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hwid {

inline constexpr std::string_view kPublicKeyLabel = "PUBLIC KEY";
inline constexpr std::string_view kPrivateKeyLabel = "PRIVATE KEY";

// Texts longer than this are refused unread.
inline constexpr std::size_t kMaxPemSize = 64 * 1024;

// The DER bytes of a PEM block labelled `label` into `out`, returning how
// many; nullopt when `text` is anything else or they do not fit.
std::optional<std::size_t> pem_decode(std::string_view text, std::string_view label,
                                      std::span<std::uint8_t> out);

// The block, each line ending in LF.
std::string pem_encode(std::string_view label, std::span<const std::uint8_t> der);

}  // namespace hwid

#endif  // HWID_LICENCE_PEM_H_
