// The desktop host's window: opening it on a display, full screen, closing it.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "hosts/sdl/sdl_host.h"
#include "hosts/text/translation.h"

namespace zarv {

namespace {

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

// Whether a window manager looks after the window: on X, one that says so
// on the root window as the desktop standard (EWMH) asks; elsewhere always.
bool window_manager_present(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) {
            return false;
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                              &format, &count, &after, &data) == Success &&
                           type == XA_WINDOW && count == 1;
        if (data != nullptr) {
            XFree(data);
        }
        return found;
    }
#endif
    return true;
}
// Where no Wayland display can be reached (no runtime folder, no absolute
// socket path), SDL's attempt at one only prints the library's complaint
// about XDG_RUNTIME_DIR before the program's own message: the other ways
// are tried, that one is left out.
void leave_out_unreachable_wayland()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool reachable = (runtime != nullptr && runtime[0] == '/') || (wayland != nullptr && wayland[0] == '/');
    if (!reachable) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    }
}

} // namespace

SdlHost::SdlHost(const SdlOptions& options) : options_(options) {}

std::unique_ptr<SdlHost> SdlHost::open(const SdlOptions& options, std::string& error)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked == nullptr) {
        leave_out_unreachable_wayland();
    }
    // SIGINT and SIGTERM are the program's own (end_requests.h), not a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
    SDL_Surface* surface = SDL_GetWindowSurface(host->window_);
    if (surface == nullptr) {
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

// Full screen is the system's own where a window manager carries it out: it
// lays the window over the whole display itself (a borderless window moved
// there would keep the offset of the frame it had). An X server without a
// window manager carries out no such request, so there full screen is a
// borderless window over the whole display. Coming back, the window's own
// size and place are set again.
void SdlHost::toggle_fullscreen()
{
    if (!full_screen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        system_full_screen_ = window_manager_present(window_);
        if (system_full_screen_) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_Rect display{0, 0, 640, 480};
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_RaiseWindow(window_);
        }
    } else {
        if (system_full_screen_) {
            SDL_SetWindowFullscreen(window_, 0);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
        }
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    full_screen_ = !full_screen_;
    layout_dirty_ = true;
}

} // namespace zarv
