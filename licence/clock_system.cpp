#include <chrono>

#include "licence/clock.h"

namespace hwid {

CalendarDay utc_today() {
  // The system clock counts UTC, without leap seconds.
  const std::chrono::year_month_day day{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  return {static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
          static_cast<unsigned>(day.day())};
}

}  // namespace hwid
