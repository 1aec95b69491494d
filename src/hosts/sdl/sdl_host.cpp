// The desktop host.
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "hosts/common/cp437_unicode.h"
#include "hosts/common/key_table.h"
#include "hosts/common/message.h"
#include "hosts/common/pictures_folder.h"
#include "hosts/common/png_file.h"
#include "hosts/common/real_clock.h"
#include "hosts/common/terminal_output.h"
#include "hosts/common/translation.h"
#include "platform/machine.h"

namespace zarv {

namespace {

constexpr const char* window_title = "ZARV Quiz";
constexpr double title_message_seconds = 3.0;
// More changed stretches than this in one frame are sent as one rectangle.
constexpr std::size_t most_rectangles = 64;

bool is_modifier(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
    case SDLK_MODE: return true;
    default: return false;
    }
}

std::string no_display_reason()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        return tr("there is no display (DISPLAY is not set)");
    }
    return format_message(tr("the display %s cannot be opened"),
                          display != nullptr && *display != '\0' ? display : wayland);
}

// The window's columns (or rows) over the image's: the image position of each.
std::vector<int> source_positions(int window_length, int image_length)
{
    std::vector<int> positions(static_cast<std::size_t>(std::max(window_length, 0)));
    for (int i = 0; i < window_length; ++i) {
        positions[static_cast<std::size_t>(i)] =
            static_cast<int>(static_cast<long long>(i) * image_length / window_length);
    }
    return positions;
}

// The first and one-past-last window position showing image positions [first, last].
std::pair<int, int> window_span(const std::vector<int>& sources, int first, int last)
{
    const auto begin = std::lower_bound(sources.begin(), sources.end(), first);
    const auto end = std::upper_bound(begin, sources.end(), last);
    return {static_cast<int>(begin - sources.begin()), static_cast<int>(end - sources.begin())};
}

bool same_cells(const TextScreen& a, const TextScreen& b)
{
    return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), [](const TextCell& x, const TextCell& y) {
        return x.character == y.character && x.foreground == y.foreground && x.background == y.background &&
               x.blink == y.blink;
    });
}

// One stretch of changed pixels: image rows [y0, y1], columns [x0, x1].
struct Change {
    int x0, x1, y0, y1;
};

} // namespace

std::optional<Text> sdl_key_text(int32_t keycode, uint16_t modifiers)
{
    const auto key = static_cast<SDL_Keycode>(keycode);
    // With Num Lock on, the pad's digit keys type through text input instead.
    const bool types_a_digit = key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD;
    if (!(types_a_digit && (modifiers & KMOD_NUM) != 0)) {
        if (auto text = window_key_text(SDL_GetKeyName(key))) {
            return text;
        }
    }
    // Ctrl with a letter gives its control code, as on the PC.
    if ((modifiers & KMOD_CTRL) != 0 && key >= SDLK_a && key <= SDLK_z) {
        return control_key_text(static_cast<char>(key));
    }
    return std::nullopt;
}

SdlHost::SdlHost(const SdlOptions& options) : options_(options) {}

std::unique_ptr<SdlHost> SdlHost::open(const SdlOptions& options, std::string& error)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = asked != nullptr ? std::string(SDL_GetError()) : no_display_reason();
        return nullptr;
    }
    // Without a display SDL would carry on with a window nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (asked == nullptr && invisible) {
        SDL_Quit();
        error = no_display_reason();
        return nullptr;
    }
    std::unique_ptr<SdlHost> host(new SdlHost(options));
    host->invisible_ = invisible;
    double frame_seconds = 1.0 / 60.0;
    int scale = options.scale;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        if (mode.refresh_rate > 0) {
            frame_seconds = 1.0 / mode.refresh_rate;
        }
        if (scale == 0) {
            scale = std::max(1, std::min((mode.w - 40) / 640, (mode.h - 80) / 480));
        }
    }
    scale = std::max(scale, 1);
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
    host->window_ =
        SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale, flags);
    if (host->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(host->window_, 320, 240);
    // The system's own framebuffer (shared memory on X11): sending a few
    // changed rows costs next to nothing, where a GL texture path would
    // redraw the whole window every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(host->window_) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    host->title_ = window_title;
    if (options.fullscreen) {
        host->toggle_fullscreen();
    }
    SDL_StartTextInput();
    PaceClock& clock = *host;
    host->pacer_ = std::make_unique<FramePacer>(options.pace, frame_seconds, clock);
    return host;
}

SdlHost::~SdlHost()
{
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

ClockReading SdlHost::read_clock()
{
    const ClockReading clock = options_.clock ? *options_.clock : real_clock();
    if (record_.is_open()) {
        recorder_.record_clock(clock);
        record_.write(recorder_.take_text());
    }
    return clock;
}

// Full screen is a borderless window over the whole display: on an X server
// without a window manager nobody would carry out the system's full-screen
// request, and the window would keep its size while the program drew for
// the display's.
void SdlHost::toggle_fullscreen()
{
    if (!full_screen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect display{0, 0, 640, 480};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    full_screen_ = !full_screen_;
    layout_dirty_ = true;
}

void SdlHost::handle_key(Machine& machine, const void* raw)
{
    const auto& event = *static_cast<const SDL_KeyboardEvent*>(raw);
    // A held key counts once: its repeats, and the characters they type, are
    // passed over.
    repeating_ = event.repeat != 0;
    if (repeating_) {
        return;
    }
    const SDL_Keycode key = event.keysym.sym;
    const Uint16 mods = event.keysym.mod;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT) != 0) {
        toggle_fullscreen();
        return;
    }
    if (key == SDLK_F12) {
        take_screenshot(machine);
        return;
    }
    if (const auto text = sdl_key_text(key, mods)) {
        push_key(machine.keyboard, *text);
    }
}

void SdlHost::pump_events(Machine& machine)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: closed_ = true; end_program(machine);
        case SDL_KEYDOWN: handle_key(machine, &event.key); break;
        case SDL_TEXTINPUT: {
            // The text of a repeat comes after its key event.
            if ((SDL_GetModState() & KMOD_ALT) != 0 || repeating_) {
                break;
            }
            for (const char byte : cp437_of_utf8(event.text.text)) {
                push_key(machine.keyboard, Text(1, byte));
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                layout_dirty_ = true;
                present(machine, true);
            }
            break;
        default: break;
        }
    }
    update_title();
}

void SdlHost::update_title()
{
    caps_lock_ = (SDL_GetModState() & KMOD_CAPS) != 0;
    std::string title = window_title;
    if (!title_message_.empty() && steady_seconds() < title_message_until_) {
        title += " - " + title_message_;
    } else if (caps_lock_) {
        // Only small letters answer in the quiz.
        title += " - Caps Lock staat aan";
    }
    if (title != title_) {
        title_ = title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }
}

void SdlHost::lay_out(const SDL_Surface& surface)
{
    // A new surface: its pixel format may differ from the last one's.
    const auto palette = display_palette(options_.palette);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        colours_[i] = SDL_MapRGB(surface.format, palette[i].red, palette[i].green, palette[i].blue);
    }
    const int width = surface.w;
    const int height = surface.h;
    surface_width_ = width;
    surface_height_ = height;
    int area_width = 0;
    int area_height = 0;
    const int multiple = std::min(width / 640, height / 480);
    if (!options_.stretch && multiple >= 1) {
        area_width = 640 * multiple;
        area_height = 480 * multiple;
    } else {
        // The largest 4:3 area that fits.
        area_width = std::min(width, height * 4 / 3);
        area_height = std::min(height, area_width * 3 / 4);
    }
    area_x_ = (width - area_width) / 2;
    area_y_ = (height - area_height) / 2;
    column_source_ = source_positions(area_width, 640);
    row_source_.assign(static_cast<std::size_t>(area_height), 0);
    row_source_height_ = 0;
    layout_dirty_ = false;
}

void SdlHost::present(const Machine& machine, bool whole)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    if (layout_dirty_ || surface->w != surface_width_ || surface->h != surface_height_) {
        lay_out(*surface);
        whole = true;
    }
    const Console& console = machine.console;
    const bool text = console.mode == ScreenMode::text;
    // A text screen is drawn only when its cells changed.
    if (text && !whole && shown_text_valid_ && same_cells(shown_text_, console.text) && shown_.height == 400) {
        return;
    }
    IndexedImage image = screen_image(console);
    if (text) {
        shown_text_ = console.text;
        shown_text_valid_ = true;
    }
    if (image.height != row_source_height_) {
        // Both screens fill the 4:3 area: the 400 rows of the text screen are
        // stretched to it, as on a monitor of the time.
        row_source_ = source_positions(static_cast<int>(row_source_.size()), image.height);
        row_source_height_ = image.height;
        whole = true;
    }
    if (shown_.width != image.width || shown_.height != image.height) {
        whole = true;
    }

    std::vector<Change> changes;
    if (whole) {
        changes.push_back({0, image.width - 1, 0, image.height - 1});
    } else {
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* now = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
            const uint8_t* before = shown_.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
            if (std::memcmp(now, before, static_cast<std::size_t>(image.width)) == 0) {
                continue;
            }
            int x0 = 0;
            while (now[x0] == before[x0]) {
                ++x0;
            }
            int x1 = image.width - 1;
            while (now[x1] == before[x1]) {
                --x1;
            }
            if (!changes.empty() && changes.back().y1 == y - 1 && changes.back().x0 == x0 && changes.back().x1 == x1) {
                changes.back().y1 = y;
            } else {
                changes.push_back({x0, x1, y, y});
            }
        }
        if (changes.empty()) {
            return;
        }
        if (changes.size() > most_rectangles) {
            Change all = changes.front();
            for (const Change& c : changes) {
                all = {std::min(all.x0, c.x0), std::max(all.x1, c.x1), std::min(all.y0, c.y0), std::max(all.y1, c.y1)};
            }
            changes.assign(1, all);
        }
    }

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return;
    }
    const int bytes_per_pixel = surface->format->BytesPerPixel;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    std::vector<SDL_Rect> rects;
    if (whole) {
        for (int y = 0; y < surface->h; ++y) {
            std::memset(base + static_cast<std::ptrdiff_t>(y) * surface->pitch, 0,
                        static_cast<std::size_t>(surface->w * bytes_per_pixel));
        }
        rects.push_back({0, 0, surface->w, surface->h});
    }
    for (const Change& change : changes) {
        const auto [column0, column1] = window_span(column_source_, change.x0, change.x1);
        const auto [row0, row1] = window_span(row_source_, change.y0, change.y1);
        if (column0 >= column1 || row0 >= row1) {
            continue;
        }
        const auto span_bytes = static_cast<std::size_t>((column1 - column0) * bytes_per_pixel);
        for (int row = row0; row < row1; ++row) {
            uint8_t* out = base + static_cast<std::ptrdiff_t>(area_y_ + row) * surface->pitch +
                           static_cast<std::ptrdiff_t>(area_x_ + column0) * bytes_per_pixel;
            const int source_row = row_source_[static_cast<std::size_t>(row)];
            if (row > row0 && row_source_[static_cast<std::size_t>(row - 1)] == source_row) {
                std::memcpy(out, out - surface->pitch, span_bytes);
                continue;
            }
            const uint8_t* in = image.pixels.data() + static_cast<std::ptrdiff_t>(source_row) * image.width;
            for (int column = column0; column < column1; ++column) {
                const uint32_t colour = colours_[in[column_source_[static_cast<std::size_t>(column)]]];
                std::memcpy(out, &colour, static_cast<std::size_t>(bytes_per_pixel)); // little-endian formats
                out += bytes_per_pixel;
            }
        }
        if (!whole) {
            rects.push_back({area_x_ + column0, area_y_ + row0, column1 - column0, row1 - row0});
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    shown_ = std::move(image);
}

void SdlHost::take_screenshot(const Machine& machine)
{
    const std::string folder =
        options_.screenshot_dir.empty() ? pictures_folder(machine.files.directory) : options_.screenshot_dir;
    OutputFile file;
    std::string path;
    std::string error = tr("no folder for pictures");
    if (!folder.empty() && create_numbered(folder, "zarv", file, path, error) &&
        write_png(file, screen_image(machine.console), error)) {
        print_message(format_message(tr("screenshot written to %s"), path.c_str()));
        title_message_ = "Schermafdruk: " + escaped(path);
    } else {
        print_message(format_message(tr("screenshot not written to %s: %s"), folder.c_str(), error.c_str()));
        title_message_ = "Schermafdruk mislukt: " + escaped(error);
    }
    title_message_until_ = steady_seconds() + title_message_seconds;
    update_title();
}

void SdlHost::record_poll(const Machine& machine)
{
    if (!record_.is_open()) {
        return;
    }
    recorder_.record_poll(machine.keyboard);
    const std::string text = recorder_.take_text();
    if (!text.empty()) {
        record_.write(text);
    }
}

double SdlHost::now()
{
    return steady_seconds();
}

// The rest of a frame is waited off on the window's events: a key that comes
// in is taken at once instead of at the end of the frame; other events (the
// mouse, say) do not shorten the frame.
void SdlHost::sleep_until(double when)
{
    for (;;) {
        const double left = when - steady_seconds();
        if (left <= 0) {
            return;
        }
        const int wait_ms = std::max(1, static_cast<int>(left * 1000.0));
        if (SDL_WaitEventTimeout(nullptr, wait_ms) != 0 && machine_ != nullptr) {
            pump_events(*machine_);
            if (!machine_->keyboard.queue.empty()) {
                return;
            }
        }
    }
}

void SdlHost::on_poll(Machine& machine)
{
    machine_ = &machine;
    // The program's answer to a key is shown as soon as it polls again, and
    // so is another screen, whatever the pace.
    if (machine.console.screen_switches != seen_switches_ || key_taken_) {
        seen_switches_ = machine.console.screen_switches;
        present(machine, false);
    }
    if (pacer_->poll()) {
        present(machine, false);
        pacer_->finish_frame();
        // After the wait, so that a key pressed during it is taken at once.
        pump_events(machine);
    } else if (pacer_->events_due()) {
        pump_events(machine);
    }
    record_poll(machine);
    key_taken_ = !machine.keyboard.queue.empty();
}

void SdlHost::before_blocking(Machine& machine)
{
    present(machine, false);
}

void SdlHost::while_blocked(Machine& machine)
{
    pump_events(machine);
    present(machine, false);
}

void SdlHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)exit_status;
    (void)prompt; // the window itself waits for the key
    present(machine, false);
    finish_on_terminal(machine.console, untrapped_message, false);
    // Nobody could press a key in a window nobody sees.
    if (closed_ || invisible_) {
        return;
    }
    // The last screen stays until a key or until the window is closed.
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250) == 0) {
            update_title();
            continue;
        }
        if (event.type == SDL_QUIT) {
            return;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && !is_modifier(event.key.keysym.sym)) {
            const SDL_Keycode key = event.key.keysym.sym;
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0) {
                toggle_fullscreen();
                present(machine, true);
            } else if (key == SDLK_F12) {
                take_screenshot(machine);
            } else {
                return;
            }
        }
        if (event.type == SDL_WINDOWEVENT) {
            layout_dirty_ = true;
            present(machine, true);
        }
        update_title();
    }
}

void SdlHost::start_recording(OutputFile record)
{
    record_ = std::move(record);
}

bool SdlHost::finish_recording(std::string& error)
{
    if (!record_.is_open()) {
        return true;
    }
    if (!record_.close()) {
        error = record_.error();
        return false;
    }
    return true;
}

} // namespace zarv
