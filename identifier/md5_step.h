// MD5's step and its inverse on single words, for the MD5 engine and for
// the seed search, which undoes the last steps of a digest. Not installed.
// The search's kernels keep vector copies of their own: see
// recovery/search_kernel.h for why they share no inline code.
#ifndef HWID_IDENTIFIER_MD5_STEP_H_
#define HWID_IDENTIFIER_MD5_STEP_H_

#include <cstdint>

#include "identifier/md5_constants.h"

namespace hwid {

inline std::uint32_t load_le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint32_t rotate_left(std::uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}
constexpr std::uint32_t rotate_right(std::uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// The auxiliary functions, each rearranged (with the same result) so that
// b, the word the previous step just produced, enters as late as possible:
// the rest can be computed while that step is still running, which shortens
// the chain of dependent instructions through the 64 steps.
constexpr std::uint32_t aux_f(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return d ^ (b & (c ^ d));  // (b & c) | (~b & d)
}
constexpr std::uint32_t aux_g(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return (c & ~d) + (b & d);  // (b & d) | (c & ~d); the terms share no bit
}
constexpr std::uint32_t aux_h(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return b ^ (c ^ d);
}
constexpr std::uint32_t aux_i(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return c ^ (b | ~d);
}

// The auxiliary function of step i's round.
constexpr std::uint32_t md5_aux(int i, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return i < 16 ? aux_f(b, c, d) : i < 32 ? aux_g(b, c, d) : i < 48 ? aux_h(b, c, d)
                                                                     : aux_i(b, c, d);
}

// MD5 step i: the new word, b + ((a + aux(b, c, d) + x[k] + t) <<< s), with
// `word` the step's message word x[k]. x[k] + t and a are summed first
// because they do not wait on b.
template <int i>
inline std::uint32_t md5_step(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                              std::uint32_t d, std::uint32_t word) {
  return b + rotate_left(a + (word + kMd5StepConstants[i]) + md5_aux(i, b, c, d),
                         kMd5Rotations[i]);
}

// Undoes step i: from the word it produced and the b, c, d it read, with
// its message word, the a it read.
inline std::uint32_t md5_undo_step(int i, std::uint32_t produced, std::uint32_t b,
                                   std::uint32_t c, std::uint32_t d, std::uint32_t word) {
  return rotate_right(produced - b, kMd5Rotations[i]) - md5_aux(i, b, c, d) -
         kMd5StepConstants[i] - word;
}

}  // namespace hwid

#endif  // HWID_IDENTIFIER_MD5_STEP_H_
