// The desktop host.
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "hosts/common/cp437_unicode.h"
#include "hosts/common/key_table.h"
#include "hosts/common/png_file.h"
#include "hosts/common/real_clock.h"
#include "hosts/common/screen_image.h"
#include "hosts/common/terminal_output.h"
#include "platform/machine.h"
#include "platform/palette.h"

namespace zarv {

namespace {

// The desktop's keys without a character, in the shared key table's names.
// Keys of the numeric pad count only while Num Lock is off; with it on they
// give digits through text input.
std::optional<HostKey> host_key_of(SDL_Keycode key, bool num_lock)
{
    switch (key) {
    case SDLK_ESCAPE: return HostKey::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return HostKey::enter;
    case SDLK_BACKSPACE: return HostKey::backspace;
    case SDLK_TAB: return HostKey::tab;
    case SDLK_UP: return HostKey::up;
    case SDLK_DOWN: return HostKey::down;
    case SDLK_LEFT: return HostKey::left;
    case SDLK_RIGHT: return HostKey::right;
    case SDLK_HOME: return HostKey::home;
    case SDLK_END: return HostKey::end;
    case SDLK_PAGEUP: return HostKey::page_up;
    case SDLK_PAGEDOWN: return HostKey::page_down;
    case SDLK_INSERT: return HostKey::insert;
    case SDLK_DELETE: return HostKey::delete_key;
    case SDLK_F1: return HostKey::f1;
    case SDLK_F2: return HostKey::f2;
    case SDLK_F3: return HostKey::f3;
    case SDLK_F4: return HostKey::f4;
    case SDLK_F5: return HostKey::f5;
    case SDLK_F6: return HostKey::f6;
    case SDLK_F7: return HostKey::f7;
    case SDLK_F8: return HostKey::f8;
    case SDLK_F9: return HostKey::f9;
    case SDLK_F10: return HostKey::f10;
    default: break;
    }
    if (num_lock) {
        return std::nullopt;
    }
    switch (key) {
    case SDLK_KP_8: return HostKey::up;
    case SDLK_KP_2: return HostKey::down;
    case SDLK_KP_4: return HostKey::left;
    case SDLK_KP_6: return HostKey::right;
    case SDLK_KP_7: return HostKey::home;
    case SDLK_KP_1: return HostKey::end;
    case SDLK_KP_9: return HostKey::page_up;
    case SDLK_KP_3: return HostKey::page_down;
    case SDLK_KP_0: return HostKey::insert;
    case SDLK_KP_PERIOD: return HostKey::delete_key;
    default: return std::nullopt;
    }
}

} // namespace

SdlHost::SdlHost(const SdlOptions& options) : options_(options) {}

std::unique_ptr<SdlHost> SdlHost::open(const SdlOptions& options, std::string& error)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlHost> host(new SdlHost(options));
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
    const Uint32 vsync = options.pace.unthrottled ? 0 : SDL_RENDERER_PRESENTVSYNC;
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
    host->pacer_ = std::make_unique<FramePacer>(options.pace, frame_seconds, steady_pace_clock());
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
        recorder_.record_clock(clock);
        record_ << recorder_.take_text();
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
    if (const auto host_key = host_key_of(key, (mods & KMOD_NUM) != 0)) {
        push_key(machine.keyboard, pc_key_text(*host_key));
        return;
    }
    // Ctrl with a letter gives its control code, as on the PC.
    if ((mods & KMOD_CTRL) != 0 && key >= SDLK_a && key <= SDLK_z) {
        if (const auto text = control_key_text(static_cast<char>(key))) {
            push_key(machine.keyboard, *text);
        }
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
    recorder_.record_poll(machine.keyboard);
    record_ << recorder_.take_text();
}

void SdlHost::on_poll(Machine& machine)
{
    if (machine.console.screen_switches != seen_switches_) {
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
}

void SdlHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)exit_status;
    present(machine, false);
    finish_on_terminal(machine.console, untrapped_message, prompt);
}

} // namespace zarv
