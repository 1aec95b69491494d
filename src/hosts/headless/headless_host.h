// The headless host: no window and no delays. Keys come from a key script,
// one for each poll that finds the queue empty; the clock can be fixed and the
// screen written to PNG and text.
#pragma once

#include <string>

#include "hosts/keys/key_script.h"
#include "hosts/keys/script_player.h"
#include "platform/host.h"

namespace zarv {

// Exit status when the script is used up and the program keeps waiting.
inline constexpr int idle_exit_status = 3;

struct HeadlessOptions {
    KeyScript script;
    std::optional<ClockReading> clock; // overrides the script's clock
    std::string screenshot_path;       // at the end
    std::string cells_path;            // at the end
    std::string shot_dir = ".";        // where the script's shot: files go
    long idle_polls = 10000;
};

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(HeadlessOptions options);

    ClockReading read_clock() override;
    void on_poll(Machine& machine) override;
    void while_blocked(Machine& machine) override;
    void on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt) override;

    // False when a screenshot or cell text could not be written.
    bool files_ok() const { return files_ok_; }

private:
    // A signal ends the program at the host's next turn.
    void end_if_told(Machine& machine);

    HeadlessOptions options_;
    ScriptPlayer player_;
    long idle_ = 0;
    bool files_ok_ = true;
};

} // namespace zarv
