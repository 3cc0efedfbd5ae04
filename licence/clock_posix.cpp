#include <chrono>
#include <ctime>

#include "licence/clock.h"
#include "licence/clock_days.h"

namespace hwid {

// time() counts seconds since 1970 in UTC, without leap seconds.
CalendarDay utc_today() {
  return day_of_unix_time(static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace hwid
