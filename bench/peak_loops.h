// Calibration loops: how many vector instructions of the kernels' mix
// (additions, ternary logic or its AVX2 equivalent, rotations) a core
// retires per second when nothing waits on anything else. A kernel's share
// of that peak is its rate times its instructions per seed over the peak.
#ifndef HWID_BENCH_PEAK_LOOPS_H_
#define HWID_BENCH_PEAK_LOOPS_H_

#include <cstdint>

namespace hwid {

// Runs `rounds` rounds of the mix on independent vectors; returns the
// number of vector instructions it executed, and a value that depends on
// every result, so that none is optimised away.
std::uint64_t peak_loop_avx512(std::uint64_t rounds, std::uint32_t* sink);
std::uint64_t peak_loop_avx2(std::uint64_t rounds, std::uint32_t* sink);

}  // namespace hwid

#endif  // HWID_BENCH_PEAK_LOOPS_H_
