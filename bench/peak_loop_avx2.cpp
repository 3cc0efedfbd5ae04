// The AVX2 calibration loop: the mix of MD5's step as the AVX2 kernel
// computes it (three additions, the auxiliary function as two logic
// instructions, the rotation as two shifts and an or) on eight independent
// words, so that nothing waits on a result for long and the sixteen
// registers hold them all. In assembly: left to itself the compiler copies
// or spills the words, which the count would miss.
#include <immintrin.h>

#include "bench/peak_loops.h"

namespace hwid {

std::uint64_t peak_loop_avx2(std::uint64_t rounds, std::uint32_t* sink) {
  constexpr int kWords = 8;
  constexpr int kInstructionsPerStep = 8;
  const __m256i k = _mm256_set1_epi32(0x5A827999);
  const __m256i b = _mm256_set1_epi32(0x6ED9EBA1);
  const __m256i c = _mm256_set1_epi32(0x0F1BBCDC);
  __m256i x0 = _mm256_set1_epi32(0), x1 = _mm256_set1_epi32(1), x2 = _mm256_set1_epi32(2),
          x3 = _mm256_set1_epi32(3), x4 = _mm256_set1_epi32(4), x5 = _mm256_set1_epi32(5),
          x6 = _mm256_set1_epi32(6), x7 = _mm256_set1_epi32(7);
  __m256i shifted;
// clang-format off
#define HWID_PEAK_STEP(x)                         \
  "vpaddd %[k], %[" #x "], %[" #x "]\n\t"         \
  "vpand %[b], %[" #x "], %[" #x "]\n\t"          \
  "vpxor %[c], %[" #x "], %[" #x "]\n\t"          \
  "vpaddd %[b], %[" #x "], %[" #x "]\n\t"         \
  "vpslld $7, %[" #x "], %[t]\n\t"                \
  "vpsrld $25, %[" #x "], %[" #x "]\n\t"          \
  "vpor %[t], %[" #x "], %[" #x "]\n\t"           \
  "vpaddd %[c], %[" #x "], %[" #x "]\n\t"
  // clang-format on
  for (std::uint64_t r = 0; r < rounds; ++r) {
    __asm__(HWID_PEAK_STEP(x0) HWID_PEAK_STEP(x1) HWID_PEAK_STEP(x2) HWID_PEAK_STEP(x3)
                HWID_PEAK_STEP(x4) HWID_PEAK_STEP(x5) HWID_PEAK_STEP(x6)
                    HWID_PEAK_STEP(x7)
            : [x0] "+x"(x0), [x1] "+x"(x1), [x2] "+x"(x2), [x3] "+x"(x3), [x4] "+x"(x4),
              [x5] "+x"(x5), [x6] "+x"(x6), [x7] "+x"(x7), [t] "=&x"(shifted)
            : [k] "x"(k), [b] "x"(b), [c] "x"(c));
  }
#undef HWID_PEAK_STEP
  const __m256i all = _mm256_xor_si256(
      _mm256_xor_si256(_mm256_xor_si256(x0, x1), _mm256_xor_si256(x2, x3)),
      _mm256_xor_si256(_mm256_xor_si256(x4, x5), _mm256_xor_si256(x6, x7)));
  *sink = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(all)));
  return rounds * kWords * kInstructionsPerStep;
}

}  // namespace hwid
