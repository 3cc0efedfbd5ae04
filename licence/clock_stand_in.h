// The tests' day, for the stand-in clock.
#ifndef HWID_LICENCE_CLOCK_STAND_IN_H_
#define HWID_LICENCE_CLOCK_STAND_IN_H_

#include "licence/licence.h"

namespace hwid::stand_in {

// What utc_today() gives from now on.
void set_today(const CalendarDay& day);

}  // namespace hwid::stand_in

#endif  // HWID_LICENCE_CLOCK_STAND_IN_H_
