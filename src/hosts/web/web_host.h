// The browser host: the same program compiled to WebAssembly, shown on the
// page's canvas. poll_key yields to the browser once a displayed frame (the
// classic pace), keys come from the page through the shared key table, and
// `?clock=&keys=` replays a key script exactly as the headless host does.
#pragma once

#include <optional>
#include <vector>

#include "hosts/common/key_script.h"
#include "hosts/common/screen_image.h"
#include "hosts/common/script_player.h"
#include "platform/host.h"

namespace zarv {

struct WebOptions {
    std::optional<ClockReading> clock;
    KeyScript script;
    bool replay = false; // keys from the script instead of the keyboard
};

// The page's own settings: ?clock=HH:MM:SS.CC&keys=TOKENS. False, with the
// reason, for a clock or a token that is not understood.
bool read_page_options(WebOptions& options, std::string& error);

class WebHost : public Host {
public:
    explicit WebHost(WebOptions options);

    ClockReading read_clock() override;
    void on_poll(Machine& machine) override;
    void on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt) override;

    // After the end: the last screen stays on the canvas until any key,
    // which asks for another game.
    void wait_for_another_game();

private:
    void present(const Machine& machine);
    void take_page_keys(Machine& machine);
    void replay_script(Machine& machine);

    WebOptions options_;
    ScriptPlayer player_;
    long polls_since_yield_ = 0;
    IndexedImage shown_;
    std::vector<uint8_t> rgba_;
};

} // namespace zarv
