// A range of seeds to search: its own header, so that what only names a
// range (machine-id's command environment) does not depend on the search.
#ifndef HWID_RECOVERY_SEED_RANGE_H_
#define HWID_RECOVERY_SEED_RANGE_H_

#include <cstdint>
#include <limits>

namespace hwid {

// The seeds from first to last, inclusive, as signed values: the seed text
// of a seed is its "%d".
struct SeedRange {
  std::int32_t first = std::numeric_limits<std::int32_t>::min();
  std::int32_t last = std::numeric_limits<std::int32_t>::max();
};

}  // namespace hwid

#endif  // HWID_RECOVERY_SEED_RANGE_H_
