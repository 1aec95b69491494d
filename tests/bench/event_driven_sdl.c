/* A yardstick for the window: an SDL2 program that draws its first frame at
 * once, then sleeps in SDL_WaitEvent and draws again only when a key comes,
 * through the window surface as the quiz does. The first frame is white, a
 * key turns it blue and the next key white again. */
#include <SDL.h>

static void fill(SDL_Window* window, Uint8 red, Uint8 green, Uint8 blue)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != NULL) {
        SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, red, green, blue));
        SDL_UpdateWindowSurface(window);
    }
}

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("yardstick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (window == NULL) {
        return 1;
    }
    int blue = 0;
    fill(window, 255, 255, 255);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) {
            break;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            blue = !blue;
            fill(window, blue ? 0 : 255, blue ? 0 : 255, 255);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            fill(window, blue ? 0 : 255, blue ? 0 : 255, 255);
        }
    }
    SDL_Quit();
    return 0;
}
