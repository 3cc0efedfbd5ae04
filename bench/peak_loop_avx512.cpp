// The AVX-512 calibration loop: MD5's own step (three additions, one
// ternary logic, one rotation) on six independent states, with the roles
// turning as in the kernels, so that no register is copied.
#include <immintrin.h>

#include "bench/peak_loops.h"

namespace hwid {
namespace {

constexpr int kChains = 6;

// One step on every chain: a = b + ((a + aux(b, c, d)) <<< 7), with the
// next step's a (this d plus a constant) computed before aux overwrites d.
inline __attribute__((always_inline)) void step(__m512i* a, const __m512i* b,
                                                const __m512i* c, __m512i* d, __m512i k) {
#pragma GCC unroll 6
  for (int n = 0; n < kChains; ++n) {
    __m512i next_a = _mm512_add_epi32(d[n], k);
    __asm__("" : "+v"(next_a));
    const __m512i sum =
        _mm512_add_epi32(a[n], _mm512_ternarylogic_epi32(d[n], b[n], c[n], 0x96));
    a[n] = _mm512_add_epi32(b[n], _mm512_rol_epi32(sum, 7));
    d[n] = next_a;
  }
}

}  // namespace

std::uint64_t peak_loop_avx512(std::uint64_t rounds, std::uint32_t* sink) {
  __m512i a[kChains], b[kChains], c[kChains], d[kChains];
  const __m512i k = _mm512_set1_epi32(0x5A827999);
  for (int n = 0; n < kChains; ++n) {
    a[n] = _mm512_set1_epi32(n);
    b[n] = _mm512_set1_epi32(n + 1);
    c[n] = _mm512_set1_epi32(n + 2);
    d[n] = _mm512_set1_epi32(n + 3);
  }
  for (std::uint64_t r = 0; r < rounds; ++r) {
    // Four steps bring the roles back round: (a, b, c, d) -> (d, a, b, c).
    step(a, b, c, d, k);
    step(d, a, b, c, k);
    step(c, d, a, b, k);
    step(b, c, d, a, k);
  }
  __m512i all = a[0];
  for (int n = 0; n < kChains; ++n) {
    all = _mm512_xor_si512(all, _mm512_xor_si512(_mm512_xor_si512(a[n], b[n]), c[n]));
  }
  *sink = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(all)));
  return rounds * 4 * kChains * 5;
}

}  // namespace hwid
