#include "recovery/search_engines.h"

namespace hwid {

// Each kernel file's entry point.
SearchKernels portable_kernels();
#ifdef HWID_RECOVERY_X86_KERNELS
SearchKernels sse2_kernels();
SearchKernels avx2_kernels();
SearchKernels avx512_kernels();
#endif

namespace {

// The limits were measured with bench/recovery_bench.cpp: comparing one by
// one beats the filter up to 24 targets with AVX-512 (they draw at 32) and
// beyond 32 with AVX2. SSE2's and the portable kernel's were not measured
// apart, and keep the bound the others had before.
constexpr SearchEngineRow kEngines[] = {
#ifdef HWID_RECOVERY_X86_KERNELS
    // The AVX-512 kernel gathers with AVX2.
    {"avx512",
     [] {
       __builtin_cpu_init();
       return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2");
     },
     avx512_kernels, 24},
    {"avx2",
     [] {
       __builtin_cpu_init();
       return static_cast<bool>(__builtin_cpu_supports("avx2"));
     },
     avx2_kernels, 32},
    {"sse2",
     [] {
       __builtin_cpu_init();
       return static_cast<bool>(__builtin_cpu_supports("sse2"));
     },
     sse2_kernels, 24},
#endif
    {"portable", [] { return true; }, portable_kernels, 24},
};

// The few-target kernels keep each target's block keys in an array of
// kMostDirectKeys.
static_assert([] {
  for (const SearchEngineRow& row : kEngines) {
    if (row.max_direct_keys > kMostDirectKeys) return false;
  }
  return true;
}());

}  // namespace

std::span<const SearchEngineRow> search_engine_table() { return kEngines; }

}  // namespace hwid
