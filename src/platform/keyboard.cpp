// The key queue and poll_key.
#include "platform/keyboard.h"

#include <utility>

#include "platform/host.h"
#include "platform/machine.h"

namespace zarv {

// Passes keys from the host to the program, oldest first: poll_key gives the host its turn, the
// host delivers through push_key, and poll_key then takes one key off the queue.
Text extended_key(uint8_t scan_code)
{
    return Text{'\0', static_cast<char>(scan_code)};
}

bool push_key(Keyboard& keyboard, Text key_text)
{
    // The text holding byte 0 alone is never a key.
    if (key_text.empty() || key_text == Text(1, '\0') || keyboard.queue.size() >= keyboard.capacity) {
        // At capacity the new key is refused and those already waiting stay.
        return false;
    }
    keyboard.queue.push_back(std::move(key_text));
    return true;
}

bool key_pressed(const Text& key_text)
{
    return compare_text(key_text, char_text(0)) > 0;
}

Text poll_key(Machine& machine)
{
    ++machine.keyboard.polls;
    if (machine.host != nullptr) {
#ifdef __EMSCRIPTEN__
        const bool polled = poll_page_host != nullptr && poll_page_host(*machine.host, machine);
#else
        const bool polled = false;
#endif
        if (!polled) {
            // This comes before the queue is looked at, so a key pushed here can be returned by
            // the same call.
            machine.host->on_poll(machine);
        }
    }
    if (machine.keyboard.queue.empty()) {
        return {};
    }
    Text key = std::move(machine.keyboard.queue.front());
    machine.keyboard.queue.pop_front();
    return key;
}

} // namespace zarv
