// The terminal at the end of the program.
#include "hosts/text/terminal_output.h"

#include <cstdio>

#include "hosts/text/cp437_unicode.h"
#include "hosts/text/screen_text.h"

#if defined(__unix__) || defined(__APPLE__)
#include <termios.h>
#include <unistd.h>
#define ZARV_HAS_TERMIOS 1
#endif

namespace zarv {

namespace {

bool is_terminal(int fd)
{
#if defined(ZARV_HAS_TERMIOS)
    return isatty(fd) != 0;
#else
    (void)fd;
    return false;
#endif
}

void wait_for_any_key()
{
#if defined(ZARV_HAS_TERMIOS)
    std::fputs("\nHit any key to return to system", stdout);
    // The prompt has no line end, so without the flush a line-buffered stdout could hold it back
    // during the wait.
    std::fflush(stdout);
    // Keys that arrive during this pause are thrown away by the tcflush below, so typing meant for
    // the program doesn't answer the prompt at once.
    usleep(200 * 1000);
    termios saved{};
    // When the settings can't be read there is nothing to restore later, so the wait is skipped.
    if (tcgetattr(0, &saved) == 0) {
        termios raw = saved;
        // Without ICANON a key arrives without Enter, and without ECHO it isn't shown; VMIN 1 with
        // VTIME 0 makes read block until one byte is there.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcflush(0, TCIFLUSH);
        tcsetattr(0, TCSANOW, &raw);
        char key = 0;
        (void)read(0, &key, 1);
        // The settings belong to the terminal and outlast the program, so the shell would inherit
        // them if they weren't put back.
        tcsetattr(0, TCSANOW, &saved);
    }
    std::fputs("\n", stdout);
#endif
}

} // namespace

void finish_on_terminal(const Console& console, const Text& untrapped_message, bool prompt, bool with_screen)
{
    if (with_screen && console.mode == ScreenMode::text) {
        std::fputs(text_screen_dump(console.text, console.row, is_terminal(1)).c_str(), stdout);
    }
    if (!untrapped_message.empty()) {
        std::fputs(utf8_of_cp437(untrapped_message).c_str(), stdout);
        if (prompt && is_terminal(0) && is_terminal(1)) {
            wait_for_any_key();
        }
    }
    std::fflush(stdout);
}

} // namespace zarv
