// The browser host.
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "hosts/common/cp437_unicode.h"
#include "hosts/common/key_table.h"
#include "hosts/common/real_clock.h"
#include "platform/machine.h"
#include "platform/palette.h"

namespace zarv {

namespace {

// The page's half: the keys it has queued, the canvas, the state it shows.
// clang-format off
EM_JS(int, page_take_key, (char* out, int capacity), {
    const key = (Module.zarvKeys || []).shift();
    if (key === undefined) return 0;
    return stringToUTF8(key, out, capacity);
});

EM_JS(int, page_parameter, (const char* name, char* out, int capacity), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return -1;
    return stringToUTF8(value, out, capacity);
});

EM_JS(void, page_show, (const uint8_t* rgba, int first_row, int rows), {
    const canvas = document.getElementById("screen");
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, canvas.width * canvas.height * 4);
    const image = new ImageData(pixels, canvas.width, canvas.height);
    canvas.getContext("2d").putImageData(image, 0, 0, 0, first_row, canvas.width, rows);
});

EM_JS(void, page_mark, (const char* state, int exit_status), {
    const canvas = document.getElementById("screen");
    canvas.dataset.state = UTF8ToString(state);
    if (exit_status >= 0) canvas.dataset.exit = String(exit_status);
    else delete canvas.dataset.exit;
});

EM_ASYNC_JS(void, page_next_frame, (), {
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
});

EM_ASYNC_JS(void, page_stop_for_good, (), {
    await new Promise(() => {});
});
// clang-format on

// Polls between two yields while a script replays: the page stays alive
// without slowing the replay to the display's pace.
constexpr long replay_polls_per_yield = 2000;

std::string page_text(const char* name, bool& present)
{
    std::array<char, 4096> buffer{};
    const int length = page_parameter(name, buffer.data(), static_cast<int>(buffer.size()));
    present = length >= 0;
    return present ? std::string(buffer.data(), static_cast<std::size_t>(length)) : std::string{};
}

// One key as the page queued it: "key:NAME" for a key without a character,
// "char:TEXT" for a character, "ctrl:LETTER" for Ctrl with a letter.
std::optional<Text> pc_key_of(const std::string& event)
{
    const std::size_t colon = event.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    return browser_key_text(event.substr(colon + 1), event.rfind("ctrl:", 0) == 0);
}

} // namespace

bool read_page_options(WebOptions& options, std::string& error)
{
    bool has_clock = false;
    bool has_keys = false;
    const std::string clock = page_text("clock", has_clock);
    const std::string keys = page_text("keys", has_keys);
    if (has_clock) {
        options.clock = parse_clock(clock);
        if (!options.clock) {
            error = "clock takes HH:MM:SS.CC, not '" + clock + "'";
            return false;
        }
    }
    if (has_keys) {
        options.replay = true;
        if (!parse_key_script(keys, options.script, error)) {
            return false;
        }
    }
    return true;
}

WebHost::WebHost(WebOptions options) : options_(std::move(options)), player_(options_.script)
{
    page_mark("running", -1);
}

ClockReading WebHost::read_clock()
{
    return replay_clock(options_.clock, options_.script);
}

void WebHost::present(const Machine& machine)
{
    IndexedImage image = screen_image(machine.console);
    const bool same_shape = image.width == shown_.width && image.height == shown_.height;
    // Only the rows that changed are converted and sent to the canvas.
    int first = 0;
    int last = image.height - 1;
    if (same_shape) {
        // Eight pixels at a time: byte by byte, comparing the screen each
        // frame cost more than everything else the page does.
        auto row_differs = [&](int y) {
            const uint8_t* a = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
            const uint8_t* b = shown_.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
            for (int x = 0; x < image.width; x += 8) {
                uint64_t wa = 0;
                uint64_t wb = 0;
                std::memcpy(&wa, a + x, sizeof wa);
                std::memcpy(&wb, b + x, sizeof wb);
                if (wa != wb) {
                    return true;
                }
            }
            return false;
        };
        while (first <= last && !row_differs(first)) {
            ++first;
        }
        while (last >= first && !row_differs(last)) {
            --last;
        }
        if (first > last) {
            return;
        }
    }
    // The canvas is 640 x 480: the text screen's 400 rows are stretched to
    // it as in the window, a row repeated every fifth.
    constexpr int width = 640;
    constexpr int height = 480;
    rgba_.resize(static_cast<std::size_t>(width * height * 4));
    const int canvas_first = (first * height + image.height - 1) / image.height;
    const int canvas_last = ((last + 1) * height + image.height - 1) / image.height - 1;
    for (int y = canvas_first; y <= canvas_last; ++y) {
        const int source_row = y * image.height / height;
        const uint8_t* in = image.pixels.data() + static_cast<std::ptrdiff_t>(source_row) * image.width;
        uint8_t* out = rgba_.data() + static_cast<std::ptrdiff_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            const PaletteColour& c = standard_palette[in[x * image.width / width]];
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
            out[3] = 255;
        }
    }
    page_show(rgba_.data(), canvas_first, canvas_last - canvas_first + 1);
    shown_ = std::move(image);
}

void WebHost::take_page_keys(Machine& machine)
{
    std::array<char, 64> event{};
    while (page_take_key(event.data(), static_cast<int>(event.size())) > 0) {
        if (const auto key = pc_key_of(event.data())) {
            push_key(machine.keyboard, *key);
        }
    }
}

void WebHost::replay_script(Machine& machine)
{
    if (++polls_since_yield_ >= replay_polls_per_yield) {
        polls_since_yield_ = 0;
        emscripten_sleep(0);
    }
    // The page writes no files: shots are passed over.
    if (player_.play(machine.keyboard, [](const std::string&) {})) {
        return;
    }
    // Every token taken: the program makes no further pass.
    present(machine);
    page_mark("script-done", -1);
    page_stop_for_good();
}

void WebHost::on_poll(Machine& machine)
{
    if (options_.replay) {
        replay_script(machine);
        return;
    }
    // The classic pace: one poll a displayed frame.
    present(machine);
    page_next_frame();
    take_page_keys(machine);
}

void WebHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)untrapped_message;
    (void)prompt;
    present(machine);
    page_mark("ended", exit_status);
}

void WebHost::wait_for_another_game()
{
    for (;;) {
        page_next_frame();
        std::array<char, 64> event{};
        if (page_take_key(event.data(), static_cast<int>(event.size())) > 0) {
            return;
        }
    }
}

} // namespace zarv
