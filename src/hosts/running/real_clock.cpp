// The real clocks.
#include "hosts/running/real_clock.h"

#include <chrono>
#include <ctime>

namespace zarv {

// Reads the local time of day down to hundredths, and apart from it a steady time in seconds whose
// starting point is arbitrary, so that only differences between two readings mean anything.
ClockReading real_clock()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
    // 457 ms into the second gives 45 hundredths.
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths % 100)};
}

double steady_seconds()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

} // namespace zarv
