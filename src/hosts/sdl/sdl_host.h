// The desktop host: an SDL2 window showing the machine's screen, scaled as
// picture_scaling.h says (whole multiples where they fill the window, else
// sharp scaling; or filling it at the right aspect), with keys from the
// keyboard and the mouse's left click as the pointer. Only the rows that changed are converted and sent to the window.
//
// One class, its work in rooms by job: the window and full screen
// (sdl_window.cpp), events and the title (sdl_events.cpp), video
// (sdl_video.cpp, with screen_changes.h, window_picture.h and
// colour_lookup.h, which need no SDL), screenshots and recording
// (sdl_shots.cpp), pacing (sdl_pacing.cpp) and the last screen's wait
// (sdl_end_prompt.cpp).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/files/output_file.h"
#include "hosts/keys/key_script.h"
#include "hosts/pictures/display_palette.h"
#include "hosts/pictures/picture_scaling.h"
#include "hosts/running/frame_pacer.h"
#include "hosts/sdl/screen_changes.h"
#include "hosts/sdl/window_picture.h"
#include "platform/host.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace zarv {

struct SdlOptions {
    int scale = 0; // 0: the largest whole multiple that fits the desktop
    bool fullscreen = false;
    ScaleMode scale_mode = ScaleMode::best;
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

    // The title says so while `unsaved` is true: the results file cannot be
    // written (a full disk).
    void show_unsaved_results(std::function<bool()> unsaved) { results_unsaved_ = std::move(unsaved); }

private:
    static constexpr const char* window_title = "ZARV Quiz";

    explicit SdlHost(const SdlOptions& options);
    // The window (sdl_window.cpp).
    void toggle_fullscreen();
    // Events (sdl_events.cpp).
    void pump_events(Machine& machine);
    void handle_key(Machine& machine, const void* event);
    // A left click at (x, y) of the window: the pointer's press on the picture.
    void handle_click(Machine& machine, int x, int y);
    void update_title();
    // Video (sdl_video.cpp): shows what changed on the screen since the last
    // call; `whole` sends all.
    void present(const Machine& machine, bool whole);
    // Where the picture goes on a new or resized window surface.
    void lay_out(const SDL_Surface& surface);
    // Touches the window surface's and the kept picture's memory once.
    void ready_memory();
    // Screenshots and recording (sdl_shots.cpp).
    void take_screenshot(const Machine& machine);
    void record_poll(const Machine& machine);
    // Pacing (sdl_pacing.cpp): the clock the pacer reads and sleeps on.
    double now() override;
    void sleep_until(double when) override;

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    Machine* machine_ = nullptr; // the machine of the poll under way
    std::unique_ptr<FramePacer> pacer_;
    uint32_t seen_switches_ = 0;
    bool key_taken_ = false; // this poll hands the program a key

    // What the window shows, and how it goes into the window's pixels.
    ShownScreen shown_;
    WindowPicture picture_;
    std::vector<SDL_Rect> rects_;
    bool layout_dirty_ = true;
    bool full_screen_ = false;
    bool system_full_screen_ = false; // the window manager's full screen, not a borderless window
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
    std::function<bool()> results_unsaved_;
    double title_message_until_ = 0;
    std::string title_;
};

// Whether `key` is a modifier alone (Shift, Ctrl, Alt, the locks), which
// does not end the last screen's wait.
bool sdl_is_modifier(int32_t keycode);

} // namespace zarv
