// The search's engines, one row each: an instruction set's name, whether
// this CPU runs it, its kernels, and the limits measured for it. A new
// instruction set is its kernel file (search_kernel_NAME.cpp, with its
// compiler flags in CMakeLists.txt) and a row in search_engines.cpp.
#ifndef HWID_RECOVERY_SEARCH_ENGINES_H_
#define HWID_RECOVERY_SEARCH_ENGINES_H_

#include <cstdint>
#include <span>

#include "recovery/search_kernel.h"

namespace hwid {

struct SearchEngineRow {
  const char* name;
  // Whether this CPU, and the operating system, which must save the wider
  // registers, run the engine's instructions.
  bool (*supported)();
  SearchKernels (*kernels)();
  // Up to this many distinct targets take the few-target path (at most
  // kMostDirectKeys): where comparing one by one stops beating the filter.
  std::uint32_t max_direct_keys;
};

// Every engine this build has, fastest first; the portable one, which
// every CPU runs, last.
std::span<const SearchEngineRow> search_engine_table();

}  // namespace hwid

#endif  // HWID_RECOVERY_SEARCH_ENGINES_H_
