#include "tools/search_progress.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "recovery/seed_search.h"

namespace hwid {
namespace {

constexpr int kProgressBarWidth = 30;

}  // namespace

ProgressBar::ProgressBar(std::ostream& err) : err_(err), start_(Clock::now()) {}

void ProgressBar::show(std::uint64_t done, std::uint64_t total) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  const double share =
      total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  const int filled = static_cast<int>(share * kProgressBarWidth);
  char line[128];
  std::snprintf(line, sizeof line, "\r[%-*s] %3d%%  %.2f G seeds/s  %.0f s left ",
                kProgressBarWidth,
                std::string(static_cast<std::size_t>(filled), '#').c_str(),
                static_cast<int>(share * 100), rate / 1e9,
                rate > 0 ? static_cast<double>(total - done) / rate : 0.0);
  err_ << line << std::flush;
  shown_length_ = std::string_view(line).size();
}

void ProgressBar::erase() {
  if (shown_length_ == 0) return;
  err_ << '\r' << std::string(shown_length_, ' ') << '\r' << std::flush;
}

std::vector<std::optional<std::int32_t>> search_seeds(
    const std::vector<IdentifierDigest>& targets, unsigned threads,
    const CommandEnvironment& environment, std::ostream& err) {
  SearchOptions options;
  options.range = environment.range;
  options.threads = threads;
  std::optional<ProgressBar> bar;
  if (environment.show_progress) {
    bar.emplace(err);
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
      bar->show(done, total);
    };
  }
  std::vector<std::optional<std::int32_t>> seeds = recover_seeds(targets, options);
  if (bar) bar->erase();
  return seeds;
}

}  // namespace hwid
