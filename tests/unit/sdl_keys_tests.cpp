// The window's key translation: SDL's key codes through the shared key table.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <optional>

#include "hosts/sdl/sdl_host.h"
#include "support/test_support.h"

namespace zarv {
namespace {

using test::key_bytes;

TEST(WindowKeys, EveryKeyOfTheWindowGivesThePcKeyText)
{
    struct Case {
        SDL_Keycode key;
        uint16_t modifiers;
        std::optional<Text> text;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, 0, key_bytes({27})},
        {SDLK_RETURN, 0, key_bytes({13})},
        {SDLK_KP_ENTER, KMOD_NUM, key_bytes({13})},
        {SDLK_BACKSPACE, 0, key_bytes({8})},
        {SDLK_TAB, 0, key_bytes({9})},
        {SDLK_LEFT, 0, key_bytes({0, 75})},
        {SDLK_RIGHT, 0, key_bytes({0, 77})},
        {SDLK_UP, 0, key_bytes({0, 72})},
        {SDLK_DOWN, 0, key_bytes({0, 80})},
        {SDLK_HOME, 0, key_bytes({0, 71})},
        {SDLK_END, 0, key_bytes({0, 79})},
        {SDLK_PAGEUP, 0, key_bytes({0, 73})},
        {SDLK_PAGEDOWN, 0, key_bytes({0, 81})},
        {SDLK_INSERT, 0, key_bytes({0, 82})},
        {SDLK_DELETE, 0, key_bytes({0, 83})},
        {SDLK_F1, 0, key_bytes({0, 59})},
        {SDLK_F5, 0, key_bytes({0, 63})},
        {SDLK_F10, 0, key_bytes({0, 68})},
        {SDLK_RIGHT, KMOD_LCTRL, key_bytes({0, 77})},
        // The numeric pad with Num Lock off: the cursor block's keys.
        {SDLK_KP_4, 0, key_bytes({0, 75})},
        {SDLK_KP_6, 0, key_bytes({0, 77})},
        {SDLK_KP_8, 0, key_bytes({0, 72})},
        {SDLK_KP_2, 0, key_bytes({0, 80})},
        {SDLK_KP_7, 0, key_bytes({0, 71})},
        {SDLK_KP_1, 0, key_bytes({0, 79})},
        {SDLK_KP_9, 0, key_bytes({0, 73})},
        {SDLK_KP_3, 0, key_bytes({0, 81})},
        {SDLK_KP_0, 0, key_bytes({0, 82})},
        {SDLK_KP_PERIOD, 0, key_bytes({0, 83})},
        {SDLK_a, KMOD_LCTRL, key_bytes({1})},
        {SDLK_z, KMOD_RCTRL, key_bytes({26})},
        // With Num Lock on the pad types digits, and characters come as text
        // input: no key event of their own.
        {SDLK_KP_6, KMOD_NUM, std::nullopt},
        {SDLK_KP_PERIOD, KMOD_NUM, std::nullopt},
        {SDLK_a, 0, std::nullopt},
        {SDLK_SPACE, 0, std::nullopt},
        {SDLK_1, KMOD_LCTRL, std::nullopt},
        {SDLK_F11, 0, std::nullopt},
        {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl_key_text(c.key, c.modifiers), c.text) << SDL_GetKeyName(c.key) << " modifiers " << c.modifiers;
    }
}

} // namespace
} // namespace zarv
