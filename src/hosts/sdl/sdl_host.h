// The desktop host: an SDL2 window showing the machine's screen, scaled as
// picture_scaling.h says (whole multiples where they fill the window, else
// sharp scaling; or filling it at the right aspect), with keys from the
// keyboard. Only the rows that changed are converted and sent to the window.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/files/output_file.h"
#include "hosts/keys/key_script.h"
#include "hosts/pictures/display_palette.h"
#include "hosts/pictures/picture_scaling.h"
#include "hosts/pictures/screen_image.h"
#include "hosts/running/frame_pacer.h"
#include "platform/graphics_screen.h"
#include "platform/host.h"
#include "platform/text_screen.h"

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
    // One stretch of changed picture pixels: columns [x0, x1] of rows [y0, y1].
    struct Change {
        int x0, x1, y0, y1;
    };
    // Brings the kept picture up to date; the changes, in the kept list.
    void find_changes(const Console& console, bool whole);
    // Converts the window rows and columns that show the change.
    SDL_Rect draw_change(SDL_Surface& surface, const Change& change);
    // Touches the window surface's and the kept picture's memory once.
    void ready_memory();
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

    // What the window shows: the screen as last presented, in the model's
    // own terms for finding what changed, and as palette indices, changed
    // rows only brought up to date.
    ScreenMode shown_mode_ = ScreenMode::text;
    bool shown_valid_ = false;
    std::array<Plane, 4> shown_planes_{};
    std::array<uint32_t, screen_height_px> shown_row_writes_{};
    TextScreen shown_text_;
    IndexedImage picture_;
    std::vector<Change> changes_;
    std::vector<SDL_Rect> rects_;
    // Where the picture goes, and what each of its window pixels shows.
    int surface_width_ = 0;
    int surface_height_ = 0;
    PictureArea area_;
    std::vector<Tap> column_taps_;
    int whole_columns_ = 0; // window columns a picture column, when a whole number
    std::vector<Tap> row_taps_;
    int row_taps_height_ = 0; // the picture height row_taps_ were made for
    std::array<PaletteColour, 16> rgb_{};
    // The window surface's colour channels: for blended pixels.
    struct {
        int red_shift = 0, green_shift = 0, blue_shift = 0;
        int red_loss = 0, green_loss = 0, blue_loss = 0;
        uint32_t alpha = 0;
    } channels_;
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
    double title_message_until_ = 0;
    std::string title_;
};

} // namespace zarv
