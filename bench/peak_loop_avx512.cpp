// The AVX-512 calibration loop: per MD5 step, three additions, one ternary
// logic and one rotation, on twelve independent vectors.
#include <immintrin.h>

#include "bench/peak_loops.h"

namespace hwid {

std::uint64_t peak_loop_avx512(std::uint64_t rounds, std::uint32_t* sink) {
  constexpr int kChains = 12;
  __m512i x[kChains];
  const __m512i k = _mm512_set1_epi32(0x5A827999);
  for (int c = 0; c < kChains; ++c) x[c] = _mm512_set1_epi32(c);
  for (std::uint64_t r = 0; r < rounds; ++r) {
#pragma GCC unroll 12
    for (int c = 0; c < kChains; ++c) {
      __m512i v = _mm512_add_epi32(x[c], k);
      v = _mm512_ternarylogic_epi32(v, x[(c + 1) % kChains], k, 0x96);
      v = _mm512_add_epi32(v, x[c]);
      v = _mm512_rol_epi32(v, 7);
      x[c] = _mm512_add_epi32(v, k);
      __asm__("" : "+v"(x[c]));
    }
  }
  __m512i all = x[0];
  for (int c = 1; c < kChains; ++c) all = _mm512_xor_si512(all, x[c]);
  *sink = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(all)));
  return rounds * kChains * 5;
}

}  // namespace hwid
