// The browser host.
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>

#include "hosts/keys/key_script.h"
#include "hosts/keys/key_table.h"
#include "hosts/pictures/display_palette.h"
#include "hosts/text/screen_text.h"
#include "hosts/web/page_contract.h"
#include "hosts/web/page_data.h"
#include "platform/machine.h"
#include "platform/pointer.h"

namespace zarv {

namespace {

// The page's half lives in its own script (page/page.js): the keys
// it has queued, the canvas, the switches and the messages beside it.
// clang-format off
EM_JS(int, page_parameter_length, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? -1 : lengthBytesUTF8(value);
});

EM_JS(void, page_parameter, (const char* name, char* out, int capacity), {
    stringToUTF8(new URLSearchParams(location.search).get(UTF8ToString(name)), out, capacity);
});

EM_JS(int, page_take_key, (char* out, int capacity), {
    const key = zarvPage.takeKey();
    return key === undefined ? -1 : stringToUTF8(key, out, capacity);
});

EM_JS(void, page_drop_keys, (), { zarvPage.dropKeys(); });

EM_JS(void, page_show, (const uint8_t* rgba, int x, int y, int width, int height), {
    zarvPage.show(HEAPU8.buffer, rgba, x, y, width, height);
});

EM_JS(void, page_refuse, (const char* message), { zarvPage.refuse(UTF8ToString(message)); });

EM_JS(int, page_contrast, (), { return zarvPage.contrast() ? 1 : 0; });

EM_JS(int, page_pointing, (), { return zarvPage.pointing() ? 1 : 0; });

EM_JS(int, page_pupil_length, (), { return lengthBytesUTF8(zarvPage.pupil()); });

EM_JS(void, page_pupil_name, (char* out, int capacity), { stringToUTF8(zarvPage.pupil(), out, capacity); });

EM_JS(void, page_set_contrast, (int on), { zarvPage.setContrast(on !== 0); });

// The time of day in hundredths of a second, from the browser's own clock:
// cheaper than the C library's local time, whose first call sets up time
// zones before the first frame.
EM_JS(int, page_clock_hundredths, (), {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
           Math.floor(now.getMilliseconds() / 10);
});

// The program sleeps until the next displayed frame (Asyncify unwinds it).
EM_JS(void, page_next_frame, (), {
    Asyncify.handleSleep(wake_up => requestAnimationFrame(() => wake_up()));
});

EM_ASYNC_JS(void, page_stop_for_good, (), {
    await new Promise(() => {});
});
// clang-format on

// Polls between two yields while a script replays: the page stays alive
// without slowing the replay to the display's pace.
constexpr long replay_polls_per_yield = 2000;

// A query parameter of any length, if present.
std::optional<std::string> page_text(const char* name)
{
    const int length = page_parameter_length(name);
    if (length < 0) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    page_parameter(name, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// A bad token as the page may show it: control bytes written out, and not
// too long to read.
std::string shown_token(const std::string& token)
{
    constexpr std::size_t most = 40;
    std::string shown;
    for (const char c : token) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    if (shown.size() > most) {
        std::size_t cut = most;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xc0) == 0x80) {
            --cut; // not inside a UTF-8 character
        }
        shown = shown.substr(0, cut) + "…";
    }
    return shown;
}

// The first blank-separated piece of `keys` that is no token on its own.
std::string first_bad_token(const std::string& keys)
{
    std::size_t at = 0;
    while (at < keys.size()) {
        const std::size_t start = keys.find_first_not_of(" \t\n\v\f\r", at);
        if (start == std::string::npos) {
            break;
        }
        const std::size_t end = std::min(keys.find_first_of(" \t\n\v\f\r", start), keys.size());
        const std::string piece = keys.substr(start, end - start);
        KeyScript script;
        std::string error;
        if (!parse_key_script(piece, script, error)) {
            return piece;
        }
        at = end;
    }
    return keys;
}

// One key as the page queued it: "k" and the browser's key name, "c" and
// the key name with Ctrl held, "t" and a touch pad's key token.
std::optional<Text> pc_key_of(const std::string& entry)
{
    if (entry.empty()) {
        return std::nullopt;
    }
    const std::string rest = entry.substr(1);
    switch (entry[0]) {
    case key_entry_key: return browser_key_text(rest, false);
    case key_entry_ctrl: return browser_key_text(rest, true);
    case key_entry_tap: return key_of_token(rest);
    default: return std::nullopt;
    }
}

// A tap on the picture: "X,Y" in the PC's pixels.
std::optional<PointerPress> point_of(const std::string& text)
{
    int x = -1;
    int y = -1;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &end) != 2) {
        return std::nullopt;
    }
    return PointerPress{static_cast<int16_t>(std::clamp(x, -1, 640)), static_cast<int16_t>(std::clamp(y, -1, 480))};
}

// The program's state, for whoever watches the page.
void mark_page(const char* state, int exit_status)
{
    tell_page(page_state_message, page_state_text(state, exit_status));
}

// Whether `count` bytes at `a` and `b` are the same, eight at a time: the
// page's build, optimised for size, compares byte by byte otherwise.
bool same_bytes(const uint8_t* a, const char* b, std::size_t count)
{
    std::size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        if (x != y) {
            return false;
        }
    }
    for (; at < count; ++at) {
        if (a[at] != static_cast<uint8_t>(b[at])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> take_entry()
{
    std::array<char, 64> entry{};
    if (page_take_key(entry.data(), static_cast<int>(entry.size())) < 0) {
        return std::nullopt;
    }
    return std::string(entry.data());
}

} // namespace

bool read_page_options(WebOptions& options, std::string& message)
{
    if (const auto clock = page_text("clock")) {
        options.clock = parse_clock(*clock);
        if (!options.clock) {
            message = "De tijd na clock= moet zo geschreven zijn: 09:30:00.00.";
            return false;
        }
    }
    if (const auto keys = page_text("keys")) {
        options.replay = true;
        std::string error;
        if (!parse_key_script(*keys, options.script, error)) {
            std::fprintf(stderr, "zarv: keys: %s\n", error.c_str());
            message = "„" + shown_token(first_bad_token(*keys)) + "” na keys= is geen toets.";
            return false;
        }
        // Each wait is bounded, and so are they together: else a link of a
        // few bytes would hold the page in its replay for minutes.
        long waits = 0;
        for (const ScriptItem& item : options.script.items) {
            waits += item.kind == ScriptItem::Kind::wait ? item.count : 0;
            if (waits > max_wait_polls) {
                message = "De wachttijden na keys= zijn samen te lang: samen ten hoogste wait:1000000.";
                return false;
            }
        }
    }
    if (const auto live = page_text("continue")) {
        if (*live != "1" && *live != "0") {
            message = "Na continue= mag alleen 1 staan.";
            return false;
        }
        options.continue_live = *live == "1";
    }
    if (const auto palette = page_text("palette")) {
        const auto choice = parse_palette(*palette);
        if (!choice) {
            message = "Na palette= mag alleen standard of contrast staan.";
            return false;
        }
        page_set_contrast(*choice == PaletteChoice::contrast ? 1 : 0);
    }
    return true;
}

std::string page_pupil()
{
    const int length = page_pupil_length();
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    page_pupil_name(name.data(), length + 1);
    name.resize(static_cast<std::size_t>(length));
    return name;
}

void refuse_page(const std::string& message)
{
    page_refuse(message.c_str());
}

WebHost::WebHost(WebOptions options) : options_(std::move(options)), player_(options_.script)
{
    mark_page(options_.replay ? "replaying" : "running", -1);
}

ClockReading WebHost::read_clock()
{
    if (options_.clock || options_.script.clock) {
        return replay_clock(options_.clock, options_.script);
    }
    const int hundredths = page_clock_hundredths();
    return {hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100};
}

void WebHost::present(const Machine& machine)
{
    const auto palette = display_palette(page_contrast() != 0 ? PaletteChoice::contrast : PaletteChoice::standard);
    // Band by band: the title's line down the screen and its line across
    // would otherwise make a rectangle of nearly the whole screen a frame.
    frame_.update(machine.console, palette);
    for (const CanvasRect& band : frame_.changed_bands()) {
        page_show(frame_.rgba(), band.x, band.y, band.width, band.height);
    }
    tell_screen_text(machine.console);
}

// The screen's characters as the page's reader gets them, whenever one of
// them changed (the lines drawn over the text leave them as they are).
void WebHost::tell_screen_text(const Console& console)
{
    const bool graphics = console.mode == ScreenMode::graphics;
    if (graphics && told_cells_.size() == console.graphics_cells.size() + 1 && told_cells_.back() == 'g' &&
        same_bytes(console.graphics_cells.data(), told_cells_.data(), console.graphics_cells.size())) {
        return; // every frame of the animations: compared in place
    }
    std::string cells;
    if (graphics) {
        cells.assign(console.graphics_cells.begin(), console.graphics_cells.end());
    } else {
        for (const TextCell& cell : console.text.cells) {
            cells += static_cast<char>(cell.character);
        }
    }
    cells += graphics ? 'g' : 't';
    if (cells == told_cells_) {
        return;
    }
    told_cells_ = std::move(cells);
    tell_page(screen_text_message, screen_text_text(cells_text(console)));
}

// The data files come after the code in the page, and are unpacked once the
// title's first frame shows. The title reads no file, and takes no key until
// they are there, so neither live play nor a replay can tell. The keys that
// the page keeps from the browser are claimed then too: nothing before the
// first frame waits for them.
void WebHost::wait_for_data(Machine& machine)
{
    if (data_ready_) {
        return;
    }
    present(machine);
    tell_page(claimed_keys_message, claimed_keys_text(page_claimed_keys()));
    const MemoryFolder* folder = nullptr;
    while ((folder = page_data_folder()) == nullptr) {
        page_next_frame();
    }
    machine.files.memory_folder = *folder;
    data_ready_ = true;
}

void WebHost::take_page_keys(Machine& machine)
{
    while (const auto entry = take_entry()) {
        if (entry->front() == key_entry_point) {
            // Where no pointing question listens, a tap is "Verder", as it always was.
            const auto point = point_of(entry->substr(1));
            if (point && press_pointer(machine.pointer, point->x_px, point->y_px)) {
                continue;
            }
            push_key(machine.keyboard, *key_of_token("Space"));
            continue;
        }
        if (const auto key = pc_key_of(*entry)) {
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
    if (player_.play(machine.keyboard, machine.pointer, [](const std::string&) {})) {
        return;
    }
    if (options_.continue_live) {
        // Live from here, with the keys and taps that come from now on.
        options_.replay = false;
        page_drop_keys();
        mark_page("running", -1);
        return;
    }
    // Every token taken: the program makes no further pass.
    present(machine);
    mark_page("script-done", -1);
    page_stop_for_good();
}

bool WebHost::point_next_quiz(bool chosen)
{
    // Chosen on the page between quizzes (a link's mode=aanwijzen sets the switch).
    (void)chosen;
    return page_pointing() != 0;
}

void WebHost::on_poll(Machine& machine)
{
    wait_for_data(machine);
    if (options_.replay) {
        replay_script(machine);
        if (options_.replay) {
            return;
        }
    }
    // The classic pace: one poll a displayed frame.
    present(machine);
    page_next_frame();
    take_page_keys(machine);
}

bool poll_page_host(Host& host, Machine& machine)
{
    if (typeid(host) != typeid(WebHost)) {
        return false;
    }
    static_cast<WebHost&>(host).WebHost::on_poll(machine);
    return true;
}

void WebHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)untrapped_message;
    (void)prompt;
    present(machine);
    mark_page("ended", exit_status);
}

void WebHost::wait_for_another_game()
{
    for (;;) {
        page_next_frame();
        if (take_entry()) {
            return;
        }
    }
}

} // namespace zarv
