// The filtered paths' keys of a digest, for the search and for tests
// that build targets whose keys agree where the filter looks. Kept out of
// search_kernel.h, which the kernels include: identifier code compiled
// with their flags could be linked into callers on any CPU.
#ifndef HWID_RECOVERY_SEARCH_KEYS_H_
#define HWID_RECOVERY_SEARCH_KEYS_H_

#include <cstdint>

#include "identifier/machine_id.h"

namespace hwid {

// What a many-target kernel computes for the seed text with this digest:
// steps 63 and 62 undone, word 2 left in.
std::uint32_t search_key(const IdentifierDigest& digest);

// What a grouped-path kernel computes for the seed text with this digest
// and word 2: steps 63 to 55 undone, word 1 left in.
std::uint32_t group_key(const IdentifierDigest& digest, std::uint32_t word2);

}  // namespace hwid

#endif  // HWID_RECOVERY_SEARCH_KEYS_H_
