// The AVX-512 calibration loop: the mix of MD5's step (three additions, one
// ternary logic, one rotation) on twelve independent words, each operation
// in place, so that nothing waits on a result for long. In assembly: left
// to itself the compiler copies or spills the words, which the count would
// miss.
#include <immintrin.h>

#include "bench/peak_loops.h"
#include "recovery/bitmap_lookup_avx512.h"

namespace hwid {

std::uint64_t peak_loop_avx512(std::uint64_t rounds, std::uint32_t* sink) {
  constexpr int kWords = 12;
  constexpr int kInstructionsPerStep = 5;
  const __m512i k = _mm512_set1_epi32(0x5A827999);
  const __m512i b = _mm512_set1_epi32(0x6ED9EBA1);
  const __m512i c = _mm512_set1_epi32(0x0F1BBCDC);
  __m512i x0 = _mm512_set1_epi32(0), x1 = _mm512_set1_epi32(1), x2 = _mm512_set1_epi32(2),
          x3 = _mm512_set1_epi32(3), x4 = _mm512_set1_epi32(4), x5 = _mm512_set1_epi32(5),
          x6 = _mm512_set1_epi32(6), x7 = _mm512_set1_epi32(7), x8 = _mm512_set1_epi32(8),
          x9 = _mm512_set1_epi32(9), x10 = _mm512_set1_epi32(10),
          x11 = _mm512_set1_epi32(11);
// clang-format off
#define HWID_PEAK_STEP(x)                         \
  "vpaddd %[k], %[" #x "], %[" #x "]\n\t"         \
  "vpternlogd $0x96, %[c], %[b], %[" #x "]\n\t"   \
  "vpaddd %[b], %[" #x "], %[" #x "]\n\t"         \
  "vprold $7, %[" #x "], %[" #x "]\n\t"           \
  "vpaddd %[c], %[" #x "], %[" #x "]\n\t"
  // clang-format on
  for (std::uint64_t r = 0; r < rounds; ++r) {
    __asm__(HWID_PEAK_STEP(x0) HWID_PEAK_STEP(x1) HWID_PEAK_STEP(x2) HWID_PEAK_STEP(x3)
                HWID_PEAK_STEP(x4) HWID_PEAK_STEP(x5) HWID_PEAK_STEP(x6)
                    HWID_PEAK_STEP(x7) HWID_PEAK_STEP(x8) HWID_PEAK_STEP(x9)
                        HWID_PEAK_STEP(x10) HWID_PEAK_STEP(x11)
            : [x0] "+v"(x0), [x1] "+v"(x1), [x2] "+v"(x2), [x3] "+v"(x3), [x4] "+v"(x4),
              [x5] "+v"(x5), [x6] "+v"(x6), [x7] "+v"(x7), [x8] "+v"(x8), [x9] "+v"(x9),
              [x10] "+v"(x10), [x11] "+v"(x11)
            : [k] "v"(k), [b] "v"(b), [c] "v"(c));
  }
#undef HWID_PEAK_STEP
  const __m512i all = _mm512_xor_si512(
      _mm512_xor_si512(_mm512_xor_si512(x0, x1), _mm512_xor_si512(x2, x3)),
      _mm512_xor_si512(
          _mm512_xor_si512(_mm512_xor_si512(x4, x5), _mm512_xor_si512(x6, x7)),
          _mm512_xor_si512(_mm512_xor_si512(x8, x9), _mm512_xor_si512(x10, x11))));
  *sink = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(all)));
  return rounds * kWords * kInstructionsPerStep;
}

std::uint64_t lookup_loop_avx512(std::uint64_t rounds, const std::uint32_t* bitmap,
                                 std::uint32_t mask, std::uint32_t* sink) {
  constexpr int kVectors = 4;
  // Keys in a Weyl sequence per lane: one addition a round, and indices
  // that no prefetcher follows.
  const __m512i step = _mm512_set1_epi32(static_cast<int>(0x9E3779B9));
  __m512i keys[kVectors];
  for (int v = 0; v < kVectors; ++v) {
    keys[v] = _mm512_mullo_epi32(
        _mm512_add_epi32(
            _mm512_set1_epi32(16 * v),
            _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)),
        _mm512_set1_epi32(0x2545F491));
  }
  std::uint32_t hits = 0;
  for (std::uint64_t r = 0; r < rounds; ++r) {
    for (int v = 0; v < kVectors; ++v) {
      keys[v] = _mm512_add_epi32(keys[v], step);
      hits |= avx512_bitmap_hits(keys[v], bitmap, mask);
    }
  }
  *sink = hits;
  return rounds * kVectors * 16;
}

}  // namespace hwid
