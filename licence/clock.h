// Today in UTC, the day a licence's expiry is judged by. The build picks
// the file behind it: clock_posix.cpp and clock_windows.cpp read the
// system clock; clock_stand_in.cpp gives the day the tests set
// (clock_stand_in.h).
#ifndef HWID_LICENCE_CLOCK_H_
#define HWID_LICENCE_CLOCK_H_

#include "licence/licence.h"

namespace hwid {

CalendarDay utc_today();

}  // namespace hwid

#endif  // HWID_LICENCE_CLOCK_H_
