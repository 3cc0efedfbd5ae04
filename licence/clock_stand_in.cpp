#include "licence/clock_stand_in.h"

#include "licence/clock.h"

namespace hwid {
namespace {

CalendarDay today{2026, 6, 15};

}  // namespace

CalendarDay utc_today() { return today; }

void stand_in::set_today(const CalendarDay& day) { today = day; }

}  // namespace hwid
