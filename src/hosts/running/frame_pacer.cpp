// Frame pacing.
#include "hosts/running/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "hosts/running/real_clock.h"

namespace zarv {

namespace {

// Decides when a host shows a frame, sleeps and looks at its events. At a set pace, poll() counts
// calls up to the budget and finish_frame() sleeps until the deadline; unthrottled, poll() goes by
// the clock itself and finish_frame() does nothing. Both ways keep the deadline in next_frame_, in
// seconds on the clock passed in. Apart from the pacer, wait_off_frame() spends the time left on a
// host's events.
constexpr double events_interval_seconds = 0.001;

class SteadyPaceClock : public PaceClock {
public:
    double now() override { return steady_seconds(); }
    void sleep_until(double when) override
    {
        const double left = when - steady_seconds();
        if (left > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
};

} // namespace

bool parse_speed(const std::string& text, PaceSettings& pace)
{
    if (text == "classic") {
        pace = PaceSettings{};
        return true;
    }
    if (text == "max") {
        pace.unthrottled = true;
        return true;
    }
    char* end = nullptr;
    const long polls = std::strtol(text.c_str(), &end, 10);
    // Refuses text without a number, text after the number and anything below 1: "12x" and "0"
    // both fail and leave the settings untouched.
    if (end == text.c_str() || *end != '\0' || polls < 1) {
        return false;
    }
    pace.unthrottled = false;
    pace.polls_per_frame = polls;
    return true;
}

PaceClock& steady_pace_clock()
{
    static SteadyPaceClock clock;
    return clock;
}

FramePacer::FramePacer(const PaceSettings& settings, double frame_seconds, PaceClock& clock)
    : settings_(settings), frame_seconds_(frame_seconds), clock_(clock), next_frame_(clock.now())
{
}

bool FramePacer::poll()
{
    if (settings_.unthrottled) {
        const double now = clock_.now();
        if (now < next_frame_) {
            return false;
        }
        // Counted from now and not from the old deadline, so a late poll is not followed by a
        // burst of frames.
        next_frame_ = now + frame_seconds_;
        return true;
    }
    if (++polls_this_frame_ < settings_.polls_per_frame) {
        return false;
    }
    polls_this_frame_ = 0;
    return true;
}

void FramePacer::finish_frame()
{
    if (settings_.unthrottled) {
        return;
    }
    const double now = clock_.now();
    // A fixed step, so a small delay is made up later. With frames of 0.02 s and a deadline moved
    // to 1.02, a clock at 1.03 skips the sleep and keeps 1.02, but one at 1.05 is over a frame
    // late and resets it.
    next_frame_ += frame_seconds_;
    if (next_frame_ < now - frame_seconds_) {
        next_frame_ = now; // fell behind: do not try to catch up
    }
    if (now < next_frame_) {
        clock_.sleep_until(next_frame_);
    }
}

bool FramePacer::events_due()
{
    const double now = clock_.now();
    if (now - last_events_ < events_interval_seconds) {
        return false;
    }
    last_events_ = now;
    return true;
}

void wait_off_frame(double until, const std::function<double()>& now, const std::function<bool(int)>& wait_for_event,
                    const std::function<bool()>& key_came)
{
    for (;;) {
        const double left = until - now();
        if (left <= 0) {
            return;
        }
        // Cut to whole milliseconds, but at least 1: 0.0004 s left would otherwise give 0 and make
        // the loop spin.
        const int wait_ms = std::max(1, static_cast<int>(left * 1000.0));
        if (wait_for_event(wait_ms) && key_came()) {
            return;
        }
    }
}

} // namespace zarv
