// The AVX-512 kernels' bitmap lookup, shared with the benchmark that times
// it alone. Only for files compiled with AVX-512, hence the anonymous
// namespace: no copy can be linked into a caller built without it.
#ifndef HWID_RECOVERY_BITMAP_LOOKUP_AVX512_H_
#define HWID_RECOVERY_BITMAP_LOOKUP_AVX512_H_

#include <immintrin.h>

#include <cstdint>

namespace hwid {
namespace {

// The lanes whose keys pass a bitmap filter (GroupedTargets, or the first
// of ManyTargets): a key's word, (key & mask) >> 5, has both bit
// (key & 31) and bit (key >> 27).
inline std::uint32_t avx512_bitmap_hits(__m512i keys, const std::uint32_t* bitmap,
                                        std::uint32_t mask) {
  // Two gathers of eight: faster than one of sixteen on AMD's cores.
  const __m512i bits = _mm512_and_si512(keys, _mm512_set1_epi32(static_cast<int>(mask)));
  const __m512i index = _mm512_srli_epi32(bits, 5);
  const __m256i low = _mm256_i32gather_epi32(reinterpret_cast<const int*>(bitmap),
                                             _mm512_castsi512_si256(index), 4);
  const __m256i high = _mm256_i32gather_epi32(reinterpret_cast<const int*>(bitmap),
                                              _mm512_extracti64x4_epi64(index, 1), 4);
  const __m512i words = _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
  const __m512i both = _mm512_and_si512(
      _mm512_srlv_epi32(words, _mm512_and_si512(bits, _mm512_set1_epi32(31))),
      _mm512_srlv_epi32(words, _mm512_srli_epi32(keys, 27)));
  return _mm512_test_epi32_mask(both, _mm512_set1_epi32(1));
}

}  // namespace
}  // namespace hwid

#endif  // HWID_RECOVERY_BITMAP_LOOKUP_AVX512_H_
