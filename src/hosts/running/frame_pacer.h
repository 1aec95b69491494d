// The pace at which a host runs the machine: a busy loop on a modern CPU draws
// hundreds of thousands of lines a second, where the PC of the time drew a few
// hundred. At the classic pace the program gets a fixed budget of polls for
// each displayed frame and the rest of the frame is slept off.
#pragma once

#include <functional>
#include <string>

namespace zarv {

struct PaceSettings {
    // One poll of the keyboard a displayed frame: the title's lines pile up
    // over several seconds, and a waiting menu costs little.
    long polls_per_frame = 1;
    bool unthrottled = false; // --speed max
};

// "classic", "max", or a number of polls per frame; false for anything else.
bool parse_speed(const std::string& text, PaceSettings& pace);

// What the pacer reads and sleeps on: the steady clock in a host, a fake one
// in tests. Seconds.
class PaceClock {
public:
    virtual ~PaceClock() = default;
    virtual double now() = 0;
    virtual void sleep_until(double when) = 0;
};

// The real steady clock.
PaceClock& steady_pace_clock();

// Call order, at every poll of the program: poll(); when it says a frame
// ends, the host shows the screen, calls finish_frame() and then looks at its
// events, so that a key pressed during the wait is taken at once; otherwise
// the host looks at its events when events_due() says so.
class FramePacer {
public:
    FramePacer(const PaceSettings& settings, double frame_seconds, PaceClock& clock);

    bool poll();
    void finish_frame();
    bool events_due();

    double frame_seconds() const { return frame_seconds_; }

private:
    PaceSettings settings_;
    double frame_seconds_;
    PaceClock& clock_;
    long polls_this_frame_ = 0;
    double next_frame_ = 0;
    double last_events_ = 0;
};

// The rest of a frame waited off on a host's events, until `until` on
// `now()`: `wait_for_event(ms)` waits at most `ms` milliseconds (never less
// than 1) and says whether an event came, and `key_came()`, asked after each
// event, ends the wait early: a key is taken at once instead of at the end of
// the frame, where other events (the mouse, say) do not shorten it.
void wait_off_frame(double until, const std::function<double()>& now, const std::function<bool(int)>& wait_for_event,
                    const std::function<bool()>& key_came);

} // namespace zarv
