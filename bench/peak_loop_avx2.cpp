// The AVX2 calibration loop: MD5's step as the AVX2 kernel computes it
// (three additions, the auxiliary function as two logic instructions, the
// rotation as two shifts and an or) on six independent states, with the
// roles turning as in the kernels, so that no register is copied.
#include <immintrin.h>

#include "bench/peak_loops.h"

namespace hwid {
namespace {

// Four: measured fastest. Sixteen registers hold three states and their
// constant; the fourth spills a little, to the load and store ports.
constexpr int kChains = 4;

inline __attribute__((always_inline)) void step(__m256i* a, const __m256i* b,
                                                const __m256i* c, __m256i* d, __m256i k) {
#pragma GCC unroll 6
  for (int n = 0; n < kChains; ++n) {
    __m256i next_a = _mm256_add_epi32(d[n], k);
    __asm__("" : "+x"(next_a));
    const __m256i aux = _mm256_xor_si256(d[n], _mm256_and_si256(b[n], c[n]));
    const __m256i sum = _mm256_add_epi32(a[n], aux);
    const __m256i rotated =
        _mm256_or_si256(_mm256_slli_epi32(sum, 7), _mm256_srli_epi32(sum, 25));
    a[n] = _mm256_add_epi32(b[n], rotated);
    d[n] = next_a;
  }
}

}  // namespace

std::uint64_t peak_loop_avx2(std::uint64_t rounds, std::uint32_t* sink) {
  __m256i a[kChains], b[kChains], c[kChains], d[kChains];
  const __m256i k = _mm256_set1_epi32(0x5A827999);
  for (int n = 0; n < kChains; ++n) {
    a[n] = _mm256_set1_epi32(n);
    b[n] = _mm256_set1_epi32(n + 1);
    c[n] = _mm256_set1_epi32(n + 2);
    d[n] = _mm256_set1_epi32(n + 3);
  }
  for (std::uint64_t r = 0; r < rounds; ++r) {
    // Four steps bring the roles back round: (a, b, c, d) -> (d, a, b, c).
    step(a, b, c, d, k);
    step(d, a, b, c, k);
    step(c, d, a, b, k);
    step(b, c, d, a, k);
  }
  __m256i all = a[0];
  for (int n = 0; n < kChains; ++n) {
    all = _mm256_xor_si256(all, _mm256_xor_si256(_mm256_xor_si256(a[n], b[n]), c[n]));
  }
  *sink = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(all)));
  return rounds * 4 * kChains * 8;
}

}  // namespace hwid
