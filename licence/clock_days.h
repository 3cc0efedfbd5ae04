// The day of a count of seconds since 1970-01-01 in UTC, for the clocks.
#ifndef HWID_LICENCE_CLOCK_DAYS_H_
#define HWID_LICENCE_CLOCK_DAYS_H_

#include <chrono>
#include <cstdint>

#include "licence/licence.h"

namespace hwid {

inline CalendarDay day_of_unix_time(std::int64_t seconds) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds{std::chrono::seconds{seconds}})};
  return {static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
          static_cast<unsigned>(day.day())};
}

}  // namespace hwid

#endif  // HWID_LICENCE_CLOCK_DAYS_H_
