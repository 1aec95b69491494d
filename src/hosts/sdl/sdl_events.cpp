// The desktop host's events: keys, text input, the window's own events, and
// the title, which tells of Caps Lock and of a screenshot.
#include <SDL.h>

#include "hosts/keys/key_table.h"
#include "hosts/running/end_requests.h"
#include "hosts/running/real_clock.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/text/cp437_unicode.h"
#include "platform/machine.h"

namespace zarv {

bool sdl_is_modifier(int32_t keycode)
{
    switch (static_cast<SDL_Keycode>(keycode)) {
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

void SdlHost::handle_click(Machine& machine, int x, int y)
{
    // Window coordinates into the surface's pixels, which differ where the
    // window system scales the window.
    int window_width = 0;
    int window_height = 0;
    SDL_GetWindowSize(window_, &window_width, &window_height);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || window_width <= 0 || window_height <= 0 ||
        !picture_.laid_out_for(surface->w, surface->h)) {
        return;
    }
    const int surface_x = static_cast<int>(static_cast<long long>(x) * surface->w / window_width);
    const int surface_y = static_cast<int>(static_cast<long long>(y) * surface->h / window_height);
    if (const auto point = picture_point(picture_.area(), surface_x, surface_y)) {
        press_pointer(machine.pointer, point->x, point->y);
    }
}

void SdlHost::pump_events(Machine& machine)
{
    if (const int signal_number = ending_signal()) {
        closed_ = true; // nobody to wait for at the end
        end_program(machine, ending_signal_status(signal_number));
    }
    bool exposed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: closed_ = true; end_program(machine);
        case SDL_KEYDOWN: handle_key(machine, &event.key); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                handle_click(machine, event.button.x, event.button.y);
            }
            break;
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
                exposed = true;
            }
            break;
        default: break;
        }
    }
    // A window that was shown, uncovered or resized is drawn whole once,
    // however many of those events came together.
    if (exposed) {
        present(machine, true);
    }
    update_title();
}

void SdlHost::update_title()
{
    caps_lock_ = (SDL_GetModState() & KMOD_CAPS) != 0;
    std::string title = window_title;
    if (!title_message_.empty() && steady_seconds() < title_message_until_) {
        title += " - " + title_message_;
    } else if (results_unsaved_ && results_unsaved_()) {
        title += " - resultaten worden niet bewaard";
    } else if (caps_lock_) {
        // Only small letters answer in the quiz.
        title += " - Caps Lock staat aan";
    }
    if (title != title_) {
        title_ = title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }
}

} // namespace zarv
