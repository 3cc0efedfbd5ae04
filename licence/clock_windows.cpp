#include <windows.h>

#include "licence/clock.h"
#include "licence/clock_days.h"

namespace hwid {

// The system time is UTC, in 100-nanosecond units since 1601; msvcrt's
// time() is 32 bits wide on x86 and ends in 2038.
CalendarDay utc_today() {
  constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const std::int64_t units = static_cast<std::int64_t>(
      std::uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime);
  return day_of_unix_time(units / 10'000'000 - kSecondsFrom1601To1970);
}

}  // namespace hwid
