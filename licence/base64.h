// Base64 (RFC 4648, the standard alphabet, with padding), as a licence's
// signature and a PEM key hold it. Decoding is strict: one text per byte
// string, so that no two texts read as the same bytes.
#ifndef HWID_LICENCE_BASE64_H_
#define HWID_LICENCE_BASE64_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hwid {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// The bytes of `text` into `out`, returning how many; nullopt when `text`
// is not strict base64 (a character outside the alphabet, whitespace, a
// length not a multiple of 4, padding anywhere but at the end, bits left
// over that are not zero) or its bytes do not fit `out`.
std::optional<std::size_t> base64_decode(std::string_view text,
                                         std::span<std::uint8_t> out);

}  // namespace hwid

#endif  // HWID_LICENCE_BASE64_H_
