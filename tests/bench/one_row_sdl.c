/* A yardstick for the window's cost at the animated menu: an SDL2 program
 * that, once a displayed frame, draws one changed 640-pixel row into the
 * window surface and sends that row alone, and waits for the next frame on
 * its events, as little as such an animation can cost. */
#include <SDL.h>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("one row", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (window == NULL) {
        return 1;
    }
    SDL_DisplayMode mode;
    double frame_ms = 1000.0 / 60.0;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
        frame_ms = 1000.0 / mode.refresh_rate;
    }
    const double start = (double)SDL_GetPerformanceCounter();
    const double ticks_per_ms = (double)SDL_GetPerformanceFrequency() / 1000.0;
    Uint32 seed = 12345;
    for (unsigned long frame = 1;; ++frame) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface != NULL && surface->format->BytesPerPixel == 4) {
            seed = seed * 1103515245U + 12345U;
            const int y = (int)(seed >> 16) % 480;
            const Uint32 colour = SDL_MapRGB(surface->format, (Uint8)frame, (Uint8)(frame * 7), (Uint8)(frame * 13));
            Uint32* row = (Uint32*)((Uint8*)surface->pixels + y * surface->pitch);
            for (int x = 0; x < 640; ++x) {
                row[x] = colour;
            }
            const SDL_Rect rect = {0, y, 640, 1};
            SDL_UpdateWindowSurfaceRects(window, &rect, 1);
        }
        for (;;) {
            const double left = frame * frame_ms - ((double)SDL_GetPerformanceCounter() - start) / ticks_per_ms;
            if (left <= 0) {
                break;
            }
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, left < 1 ? 1 : (int)left) != 0 && event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
    }
}
