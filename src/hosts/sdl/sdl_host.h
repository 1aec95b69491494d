// The desktop host: an SDL2 window showing the machine's screen, scaled by the
// largest whole multiple that fits (or filling the window at the right
// aspect), with keys from the keyboard. Only the rows that changed are
// converted and sent to the window.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/display_palette.h"
#include "hosts/common/frame_pacer.h"
#include "hosts/common/key_script.h"
#include "hosts/common/output_file.h"
#include "hosts/common/screen_image.h"
#include "platform/host.h"
#include "platform/text_screen.h"

struct SDL_Window;
struct SDL_Surface;

namespace zarv {

struct SdlOptions {
    int scale = 0; // 0: the largest whole multiple that fits the desktop
    bool fullscreen = false;
    bool stretch = false; // fill the window at 4:3 instead of whole multiples
    PaceSettings pace;
    PaletteChoice palette = PaletteChoice::standard;
    std::string screenshot_dir;        // empty: the pictures folder
    std::optional<ClockReading> clock; // --clock
};

// The key text of a window's key event (an SDL key code and its modifiers),
// through the shared key table; nothing for a key that gives none or that
// comes as text input.
std::optional<Text> sdl_key_text(int32_t keycode, uint16_t modifiers);

class SdlHost : public Host, private PaceClock {
public:
    // Opens the window. Fails, with the reason, when there is no display to
    // open it on.
    static std::unique_ptr<SdlHost> open(const SdlOptions& options, std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    ClockReading read_clock() override;
    void on_poll(Machine& machine) override;
    void before_blocking(Machine& machine) override;
    void while_blocked(Machine& machine) override;
    void on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt) override;

    // Before the program runs: `record` receives the session as a key script.
    void start_recording(OutputFile record);
    // After the end: false when the recorded session could not be fully
    // written, with the reason.
    bool finish_recording(std::string& error);

private:
    explicit SdlHost(const SdlOptions& options);
    double now() override;
    void sleep_until(double when) override;
    void pump_events(Machine& machine);
    void handle_key(Machine& machine, const void* event);
    // Shows what changed on the screen since the last call; `whole` sends all.
    void present(const Machine& machine, bool whole);
    // Where the picture goes on a new or resized window surface.
    void lay_out(const SDL_Surface& surface);
    void take_screenshot(const Machine& machine);
    void record_poll(const Machine& machine);
    void update_title();
    void toggle_fullscreen();

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    Machine* machine_ = nullptr; // the machine of the poll under way
    std::unique_ptr<FramePacer> pacer_;
    std::array<uint32_t, 16> colours_{}; // in the window surface's format
    uint32_t seen_switches_ = 0;
    bool key_taken_ = false; // this poll hands the program a key

    // What the window shows: the last image presented, and where it goes.
    IndexedImage shown_;
    TextScreen shown_text_;
    bool shown_text_valid_ = false;
    int surface_width_ = 0;
    int surface_height_ = 0;
    int area_x_ = 0;
    int area_y_ = 0;
    std::vector<int> column_source_; // per window column of the area: the image column
    std::vector<int> row_source_;    // per window row of the area: the image row
    int row_source_height_ = 0;      // the image height row_source_ was made for
    bool layout_dirty_ = true;
    bool full_screen_ = false;
    struct {
        int x = 0, y = 0, w = 640, h = 480;
    } windowed_; // where the window was before full screen

    OutputFile record_;
    ScriptRecorder recorder_;
    bool closed_ = false;    // the window was closed, or the program told to end
    bool invisible_ = false; // SDL_VIDEODRIVER asked for a driver without a display
    bool caps_lock_ = false;
    bool repeating_ = false; // the last key event was a held key's repeat
    std::string title_message_;
    double title_message_until_ = 0;
    std::string title_;
};

} // namespace zarv
