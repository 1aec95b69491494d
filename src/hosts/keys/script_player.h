// Playing a key script into the machine, poll by poll, as the headless host
// and the page's replay both do, so that they reach the same screen.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "hosts/keys/key_script.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"

namespace zarv {

// The clock a replay reads: the one asked for, else the script's own, else
// the real time of day.
ClockReading replay_clock(const std::optional<ClockReading>& asked, const KeyScript& script);

class ScriptPlayer {
public:
    explicit ScriptPlayer(const KeyScript& script) : script_(script) {}
    // It reads its owner's script: a copy would read another's.
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // One poll: when the queue is empty and no press waits, runs the script
    // on to its next key (pushed, with the Shift it asks for), press (pressed,
    // or dropped when the pointer does not listen) or wait (one poll of it
    // spent), calling `shot` for each shot on the way. False once every item
    // has been taken.
    bool play(Keyboard& keyboard, Pointer& pointer, const std::function<void(const std::string& name)>& shot);
    // The same for a machine whose pointer never listens.
    bool play(Keyboard& keyboard, const std::function<void(const std::string& name)>& shot);

private:
    const KeyScript& script_;
    std::size_t next_item_ = 0;
    long waited_ = 0;
};

} // namespace zarv
