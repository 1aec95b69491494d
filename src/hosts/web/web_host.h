// The browser host: the same program compiled to WebAssembly, shown on the
// page's canvas. poll_key yields to the browser once a displayed frame (the
// classic pace); the page hands over the browser's key names and the touch
// pad's key tokens, and the host translates them through the shared key
// table. `?clock=&keys=` replays a key script exactly as the headless host
// does; with `continue=1` live play follows.
#pragma once

#include <optional>
#include <string>

#include "hosts/keys/key_script.h"
#include "hosts/keys/script_player.h"
#include "hosts/pictures/canvas_frame.h"
#include "platform/host.h"

namespace zarv {

struct WebOptions {
    std::optional<ClockReading> clock;
    KeyScript script;
    bool replay = false;        // keys from the script instead of the page
    bool continue_live = false; // then live play, where the script ends
};

// The page's settings: ?clock=HH:MM:SS.CC, ?keys=TOKENS, ?continue=1 and
// ?palette=standard|contrast (which sets the page's contrast switch). A
// setting the page cannot use gives false, with a short Dutch sentence for
// the page that says what is wrong.
bool read_page_options(WebOptions& options, std::string& message);

// The page cannot start: the canvas is marked data-state="error" and the
// message stands beside it. Nothing else runs.
void refuse_page(const std::string& message);

// The pupil's Naam as the page's results panel holds it (UTF-8), for the
// results rows.
std::string page_pupil();

class WebHost : public Host {
public:
    explicit WebHost(WebOptions options);

    ClockReading read_clock() override;
    void on_poll(Machine& machine) override;
    void on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt) override;
    // The page's switch Aanwijzen, as it stands when the quiz starts.
    bool point_next_quiz(bool chosen) override;

    // After the end: the last screen stays on the canvas until any key or
    // tap, which asks for another game.
    void wait_for_another_game();

private:
    void present(const Machine& machine);
    void tell_screen_text(const Console& console);
    void take_page_keys(Machine& machine);
    void replay_script(Machine& machine);
    void wait_for_data(Machine& machine);

    WebOptions options_;
    ScriptPlayer player_;
    long polls_since_yield_ = 0;
    bool data_ready_ = false;
    CanvasFrame frame_;
    std::string told_cells_; // the characters last told to the page, and the screen's mode
};

} // namespace zarv
