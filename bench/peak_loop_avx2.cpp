// The AVX2 calibration loop: per MD5 step, three additions, the auxiliary
// function as two logic instructions and the rotation as two shifts and an
// or, on twelve independent vectors.
#include <immintrin.h>

#include "bench/peak_loops.h"

namespace hwid {

std::uint64_t peak_loop_avx2(std::uint64_t rounds, std::uint32_t* sink) {
  constexpr int kChains = 12;
  __m256i x[kChains];
  const __m256i k = _mm256_set1_epi32(0x5A827999);
  for (int c = 0; c < kChains; ++c) x[c] = _mm256_set1_epi32(c);
  for (std::uint64_t r = 0; r < rounds; ++r) {
#pragma GCC unroll 12
    for (int c = 0; c < kChains; ++c) {
      __m256i v = _mm256_add_epi32(x[c], k);
      v = _mm256_xor_si256(_mm256_and_si256(v, x[(c + 1) % kChains]), k);
      v = _mm256_add_epi32(v, x[c]);
      v = _mm256_or_si256(_mm256_slli_epi32(v, 7), _mm256_srli_epi32(v, 25));
      x[c] = _mm256_add_epi32(v, k);
      __asm__("" : "+x"(x[c]));
    }
  }
  __m256i all = x[0];
  for (int c = 1; c < kChains; ++c) all = _mm256_xor_si256(all, x[c]);
  *sink = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(all)));
  return rounds * kChains * 8;
}

}  // namespace hwid
