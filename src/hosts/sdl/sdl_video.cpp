// The desktop host's video: the window surface brought up to date with what
// changed on the machine's screen, converted into the surface's pixels.
#include <SDL.h>

#include <cstring>

#include "hosts/sdl/sdl_host.h"
#include "platform/machine.h"

namespace zarv {

namespace {

SurfacePixels pixels_of(SDL_Surface& surface)
{
    return {static_cast<uint8_t*>(surface.pixels), surface.pitch, surface.w, surface.h, surface.format->BytesPerPixel};
}

} // namespace

void SdlHost::lay_out(const SDL_Surface& surface)
{
    // A new surface: its pixel format may differ from the last one's.
    const SDL_PixelFormat& format = *surface.format;
    SurfaceFormat mapped{format.BytesPerPixel, format.Rshift, format.Gshift, format.Bshift,
                         format.Rloss,         format.Gloss,  format.Bloss,  format.Amask};
    const std::array<PaletteColour, 16> rgb = display_palette(options_.palette);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        mapped.colours[i] = SDL_MapRGB(surface.format, rgb[i].red, rgb[i].green, rgb[i].blue);
    }
    picture_.lay_out(surface.w, surface.h, mapped, options_.palette, options_.scale_mode);
    layout_dirty_ = false;
}

void SdlHost::present(const Machine& machine, bool whole)
{
    // Drawn at once: SDL has the window on the screen (mapped) before it
    // hands it over, and should a window manager still lose the frame, the
    // exposure that follows draws the window whole again.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    if (layout_dirty_ || !picture_.laid_out_for(surface->w, surface->h)) {
        lay_out(*surface);
        whole = true;
    }
    const Console& console = machine.console;
    whole = shown_.match(console) || whole;
    whole = picture_.fit_rows(shown_.picture().height, options_.scale_mode) || whole;
    const std::vector<Change>& changes = shown_.find_changes(console, whole);
    if (changes.empty()) {
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return;
    }
    const SurfacePixels pixels = pixels_of(*surface);
    rects_.clear();
    if (whole) {
        // Black around the picture; the picture's own area is drawn whole below.
        picture_.clear_borders(pixels);
    }
    for (const Change& change : changes) {
        const SurfaceRect rect = picture_.draw_change(pixels, shown_.picture(), change);
        if (rect.w > 0 && !whole) {
            rects_.push_back({rect.x, rect.y, rect.w, rect.h});
        }
    }
    if (whole) {
        rects_.push_back({0, 0, surface->w, surface->h});
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

void SdlHost::ready_memory()
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface != nullptr && (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0)) {
        std::memset(surface->pixels, 0,
                    static_cast<std::size_t>(surface->h) * static_cast<std::size_t>(surface->pitch));
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
    }
    shown_.ready_memory();
}

} // namespace zarv
