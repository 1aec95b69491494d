// The desktop host.
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "hosts/common/cp437_unicode.h"
#include "hosts/common/png_file.h"
#include "hosts/common/screen_image.h"
#include "hosts/common/terminal_output.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "platform/machine.h"
#include "platform/palette.h"

namespace zarv {

namespace {

constexpr double pump_interval_seconds = 0.001;

double now_seconds()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// PC scan codes of the keys that give no character.
std::optional<uint8_t> scan_code_of(SDL_Keycode key)
{
    switch (key) {
    case SDLK_UP:
    case SDLK_KP_8: return 72;
    case SDLK_DOWN:
    case SDLK_KP_2: return 80;
    case SDLK_LEFT:
    case SDLK_KP_4: return 75;
    case SDLK_RIGHT:
    case SDLK_KP_6: return 77;
    case SDLK_HOME:
    case SDLK_KP_7: return 71;
    case SDLK_END:
    case SDLK_KP_1: return 79;
    case SDLK_PAGEUP:
    case SDLK_KP_9: return 73;
    case SDLK_PAGEDOWN:
    case SDLK_KP_3: return 81;
    case SDLK_INSERT:
    case SDLK_KP_0: return 82;
    case SDLK_DELETE:
    case SDLK_KP_PERIOD: return 83;
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return static_cast<uint8_t>(59 + (key - SDLK_F1));
    }
    return std::nullopt;
}

} // namespace

bool parse_speed(const std::string& text, SdlOptions& options)
{
    if (text == "classic") {
        options.unthrottled = false;
        options.polls_per_frame = SdlOptions{}.polls_per_frame;
        return true;
    }
    if (text == "max") {
        options.unthrottled = true;
        return true;
    }
    char* end = nullptr;
    const long polls = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || polls < 1) {
        return false;
    }
    options.unthrottled = false;
    options.polls_per_frame = polls;
    return true;
}

SdlHost::SdlHost(const SdlOptions& options) : options_(options) {}

std::unique_ptr<SdlHost> SdlHost::open(const SdlOptions& options, std::string& error)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlHost> host(new SdlHost(options));
    int scale = options.scale;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        if (mode.refresh_rate > 0) {
            host->frame_seconds_ = 1.0 / mode.refresh_rate;
        }
        if (scale == 0) {
            scale = std::max(1, std::min((mode.w - 40) / 640, (mode.h - 80) / 480));
        }
    }
    scale = std::max(scale, 1);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    host->window_ =
        SDL_CreateWindow("ZARV Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale, flags);
    if (host->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    const Uint32 vsync = options.unthrottled ? 0 : SDL_RENDERER_PRESENTVSYNC;
    host->renderer_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (host->renderer_ == nullptr) {
        host->renderer_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (host->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(host->renderer_, &info);
    host->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Both screens fill a 4:3 picture: the 640 x 400 text screen is stretched
    // to it, as on a monitor of the time.
    SDL_RenderSetLogicalSize(host->renderer_, 640, 480);
    host->graphics_texture_ =
        SDL_CreateTexture(host->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    host->text_texture_ =
        SDL_CreateTexture(host->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 400);
    if (host->graphics_texture_ == nullptr || host->text_texture_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!options.record_path.empty()) {
        host->record_.open(options.record_path, std::ios::binary);
        if (!host->record_) {
            error = "cannot write " + options.record_path;
            return nullptr;
        }
    }
    SDL_StartTextInput();
    host->next_frame_ = now_seconds();
    return host;
}

SdlHost::~SdlHost()
{
    if (text_texture_ != nullptr) {
        SDL_DestroyTexture(text_texture_);
    }
    if (graphics_texture_ != nullptr) {
        SDL_DestroyTexture(graphics_texture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

ClockReading SdlHost::read_clock()
{
    const ClockReading clock = options_.clock ? *options_.clock : real_clock();
    if (record_) {
        char text[32];
        std::snprintf(text, sizeof text, "clock:%02d:%02d:%02d.%02d\n", clock.hours, clock.minutes, clock.seconds,
                      clock.hundredths);
        record_ << text;
    }
    return clock;
}

void SdlHost::handle_key(Machine& machine, const void* raw)
{
    const auto& event = *static_cast<const SDL_KeyboardEvent*>(raw);
    const SDL_Keycode key = event.keysym.sym;
    const Uint16 mods = event.keysym.mod;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT) != 0) {
        if (event.repeat == 0) {
            const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        return;
    }
    if (key == SDLK_F12) {
        if (event.repeat == 0) {
            take_screenshot(machine);
        }
        return;
    }
    switch (key) {
    case SDLK_ESCAPE: push_key(machine.keyboard, Text(1, '\x1b')); return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: push_key(machine.keyboard, Text(1, '\r')); return;
    case SDLK_BACKSPACE: push_key(machine.keyboard, Text(1, '\b')); return;
    case SDLK_TAB: push_key(machine.keyboard, Text(1, '\t')); return;
    default: break;
    }
    // Keys of the numeric pad give digits through text input while Num Lock is on.
    const bool keypad = key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD;
    if (!(keypad && (mods & KMOD_NUM) != 0)) {
        if (const auto scan = scan_code_of(key)) {
            push_key(machine.keyboard, extended_key(*scan));
            return;
        }
    }
    // Ctrl with a letter gives its control code, as on the PC.
    if ((mods & KMOD_CTRL) != 0 && key >= SDLK_a && key <= SDLK_z) {
        push_key(machine.keyboard, Text(1, static_cast<char>(key - SDLK_a + 1)));
    }
}

void SdlHost::pump_events(Machine& machine)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: end_program(machine);
        case SDL_KEYDOWN: handle_key(machine, &event.key); break;
        case SDL_TEXTINPUT: {
            if ((SDL_GetModState() & KMOD_ALT) != 0) {
                break;
            }
            for (const char byte : cp437_of_utf8(event.text.text)) {
                push_key(machine.keyboard, Text(1, byte));
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                present(machine, true);
            }
            break;
        default: break;
        }
    }
}

void SdlHost::present(const Machine& machine, bool force)
{
    const IndexedImage image = screen_image(machine.console);
    SDL_Texture* texture = image.height == 480 ? graphics_texture_ : text_texture_;
    // Only the rows that changed since the last frame are converted and sent.
    const bool same_shape = shown_.width == image.width && shown_.height == image.height;
    int first = 0;
    int last = image.height - 1;
    if (same_shape) {
        const auto row_bytes = static_cast<std::size_t>(image.width);
        auto row_differs = [&](int y) {
            const auto offset = static_cast<std::ptrdiff_t>(y) * image.width;
            return !std::equal(image.pixels.begin() + offset,
                               image.pixels.begin() + offset + static_cast<std::ptrdiff_t>(row_bytes),
                               shown_.pixels.begin() + offset);
        };
        while (first <= last && !row_differs(first)) {
            ++first;
        }
        while (last >= first && !row_differs(last)) {
            --last;
        }
    }
    if (first <= last) {
        const int rows = last - first + 1;
        argb_.resize(static_cast<std::size_t>(image.width * rows));
        for (int y = first; y <= last; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const PaletteColour& c = standard_palette[image.pixels[static_cast<std::size_t>(y * image.width + x)]];
                argb_[static_cast<std::size_t>((y - first) * image.width + x)] =
                    0xFF000000U | (Uint32{c.red} << 16) | (Uint32{c.green} << 8) | c.blue;
            }
        }
        const SDL_Rect rect{0, first, image.width, rows};
        SDL_UpdateTexture(texture, &rect, argb_.data(), image.width * 4);
        shown_ = image;
    } else if (!force) {
        return; // nothing new to show
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlHost::take_screenshot(const Machine& machine)
{
    std::string path;
    for (int n = 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zarv-%04d.png", n);
        std::error_code ignored;
        if (!std::filesystem::exists(name, ignored)) {
            path = name;
            break;
        }
    }
    std::string error;
    if (path.empty() || !write_png(path, screen_image(machine.console), error)) {
        std::fprintf(stderr, "zarv: screenshot not written: %s\n", error.c_str());
        return;
    }
    std::fprintf(stderr, "zarv: screenshot written to %s\n", path.c_str());
}

void SdlHost::record_poll(const Machine& machine)
{
    if (!record_) {
        return;
    }
    if (machine.keyboard.queue.empty()) {
        ++empty_polls_;
        return;
    }
    if (empty_polls_ > 0) {
        record_ << "wait:" << empty_polls_ << ' ';
    }
    record_ << key_token(machine.keyboard.queue.front()) << '\n';
    empty_polls_ = 0;
}

void SdlHost::on_poll(Machine& machine)
{
    const double now = now_seconds();
    if (now - last_pump_ >= pump_interval_seconds) {
        last_pump_ = now;
        pump_events(machine);
    }
    record_poll(machine);
    ++polls_this_frame_;
    const bool switched = machine.console.screen_switches != seen_switches_;
    if (switched) {
        seen_switches_ = machine.console.screen_switches;
        present(machine, false);
    }
    if (options_.unthrottled) {
        if (now >= next_frame_) {
            present(machine, false);
            next_frame_ = now + frame_seconds_;
        }
        return;
    }
    if (polls_this_frame_ >= options_.polls_per_frame) {
        // The classic pace: a fixed budget of polls a frame, then the rest of
        // the frame is slept off (or waited for by vsync).
        polls_this_frame_ = 0;
        present(machine, false);
        const double after = now_seconds();
        next_frame_ += frame_seconds_;
        if (next_frame_ < after - frame_seconds_) {
            next_frame_ = after; // fell behind: do not try to catch up
        }
        if (after < next_frame_) {
            std::this_thread::sleep_for(std::chrono::duration<double>(next_frame_ - after));
        }
    }
}

void SdlHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)exit_status;
    present(machine, false);
    finish_on_terminal(machine.console, untrapped_message, prompt);
}

} // namespace zarv
