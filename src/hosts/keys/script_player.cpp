// The script player.
#include "hosts/keys/script_player.h"

#include "hosts/running/real_clock.h"

namespace zarv {

// Feeds a key script to the keyboard and pointer, resuming at next_item_ on each poll. A key, an
// accepted press or a waiting poll ends the call; shots and dropped presses run on within it. The
// replay's clock is picked here too.
ClockReading replay_clock(const std::optional<ClockReading>& asked, const KeyScript& script)
{
    if (asked) {
        return *asked;
    }
    if (script.clock) {
        return *script.clock;
    }
    return real_clock();
}

bool ScriptPlayer::play(Keyboard& keyboard, const std::function<void(const std::string& name)>& shot)
{
    Pointer none;
    return play(keyboard, none, shot);
}

bool ScriptPlayer::play(Keyboard& keyboard, Pointer& pointer, const std::function<void(const std::string& name)>& shot)
{
    // Pending input stops waits from counting too, and after the last item it keeps the answer
    // true until it is taken.
    if (!keyboard.queue.empty() || pointer.press) {
        return true;
    }
    const auto& items = script_.items;
    while (next_item_ < items.size()) {
        const ScriptItem& item = items[next_item_];
        switch (item.kind) {
        case ScriptItem::Kind::shot:
            shot(item.name);
            ++next_item_;
            break;
        case ScriptItem::Kind::wait:
            // A count of 2 spends two polls; the third goes straight on to the next item.
            if (waited_ < item.count) {
                ++waited_;
                return true;
            }
            waited_ = 0;
            ++next_item_;
            break;
        case ScriptItem::Kind::key:
            keyboard.shift_held = item.shift;
            push_key(keyboard, item.key);
            ++next_item_;
            return true;
        case ScriptItem::Kind::point:
            ++next_item_;
            if (press_pointer(pointer, item.x_px, item.y_px)) {
                return true;
            }
            break;
        }
    }
    return false;
}

} // namespace zarv
