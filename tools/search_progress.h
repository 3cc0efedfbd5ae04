// The seed search as machine-id's commands run it: over the environment's
// range, with a progress bar on a terminal.
#ifndef HWID_TOOLS_SEARCH_PROGRESS_H_
#define HWID_TOOLS_SEARCH_PROGRESS_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "identifier/machine_id.h"
#include "tools/command_line.h"

namespace hwid {

// "[#####.....]  42%  1.02 G seeds/s  3 s left" on a terminal, redrawn in
// place while a search runs.
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& err);
  void show(std::uint64_t done, std::uint64_t total);
  void erase();

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  Clock::time_point start_;
  std::size_t shown_length_ = 0;
};

// recover_seeds over the environment's range, with a progress bar on `err`
// when the environment asks for one. `threads` 0 is one per core.
std::vector<std::optional<std::int32_t>> search_seeds(
    const std::vector<IdentifierDigest>& targets, unsigned threads,
    const CommandEnvironment& environment, std::ostream& err);

}  // namespace hwid

#endif  // HWID_TOOLS_SEARCH_PROGRESS_H_
