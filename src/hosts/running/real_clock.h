// The real clocks a host reads: the time of day for the seed, and a steady
// clock in seconds for pacing.
#pragma once

#include "platform/random.h"

namespace zarv {

ClockReading real_clock();

double steady_seconds();

} // namespace zarv
