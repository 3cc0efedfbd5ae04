// Calibration loops: how many vector instructions of the kernels' mix
// (additions, ternary logic or its AVX2 equivalent, rotations) a core
// retires per second when nothing waits on anything else. A kernel's share
// of that peak is its rate times its instructions per seed over the peak.
// And the many-target kernels' lookup on its own, which that mix lacks.
#ifndef HWID_BENCH_PEAK_LOOPS_H_
#define HWID_BENCH_PEAK_LOOPS_H_

#include <cstdint>

namespace hwid {

// Runs `rounds` rounds of the mix on independent vectors; returns the
// number of vector instructions it executed, and a value that depends on
// every result, so that none is optimised away.
std::uint64_t peak_loop_avx512(std::uint64_t rounds, std::uint32_t* sink);
std::uint64_t peak_loop_avx2(std::uint64_t rounds, std::uint32_t* sink);

// The AVX-512 kernel's bitmap lookup alone, on independent keys spread over
// a bitmap of `mask` + 1 bits: what a lookup costs a text with nothing else
// to do, the least the many-target paths can add to a text's steps. Returns
// the number of keys looked up.
std::uint64_t lookup_loop_avx512(std::uint64_t rounds, const std::uint32_t* bitmap,
                                 std::uint32_t mask, std::uint32_t* sink);

}  // namespace hwid

#endif  // HWID_BENCH_PEAK_LOOPS_H_
