// The desktop host.
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZARV_LOOKUP_BY_SHUFFLE 1
#endif

#include "hosts/files/pictures_folder.h"
#include "hosts/files/png_file.h"
#include "hosts/keys/key_table.h"
#include "hosts/running/real_clock.h"
#include "hosts/text/cp437_unicode.h"
#include "hosts/text/message.h"
#include "hosts/text/terminal_output.h"
#include "hosts/text/translation.h"
#include "platform/font.h"
#include "platform/machine.h"

namespace zarv {

namespace {

constexpr const char* window_title = "ZARV Quiz";
constexpr double title_message_seconds = 3.0;
// More changed stretches than this in one frame are sent as one rectangle.
constexpr std::size_t most_rectangles = 64;

bool is_modifier(SDL_Keycode key)
{
    switch (key) {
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

// The colours of `count` palette indices, 4 bytes a pixel.
void colours_of_plain(const uint8_t* indices, uint32_t* out, int count, const std::array<uint32_t, 16>& colours)
{
    for (int i = 0; i < count; ++i) {
        out[i] = colours[indices[i]];
    }
}

#if defined(ZARV_LOOKUP_BY_SHUFFLE)
// Sixteen at a time: a byte shuffle looks up each byte of the sixteen
// colours at once, and the four bytes are put together pixel by pixel.
[[gnu::target("ssse3")]] void colours_of_shuffled(const uint8_t* indices, uint32_t* out, int count,
                                                  const std::array<uint32_t, 16>& colours)
{
    alignas(16) uint8_t byte_tables[4][16];
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < 16; ++i) {
            byte_tables[b][i] = static_cast<uint8_t>(colours[static_cast<std::size_t>(i)] >> (8 * b));
        }
    }
    const __m128i t0 = _mm_load_si128(reinterpret_cast<const __m128i*>(byte_tables[0]));
    const __m128i t1 = _mm_load_si128(reinterpret_cast<const __m128i*>(byte_tables[1]));
    const __m128i t2 = _mm_load_si128(reinterpret_cast<const __m128i*>(byte_tables[2]));
    const __m128i t3 = _mm_load_si128(reinterpret_cast<const __m128i*>(byte_tables[3]));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
        const __m128i b0 = _mm_shuffle_epi8(t0, index);
        const __m128i b1 = _mm_shuffle_epi8(t1, index);
        const __m128i b2 = _mm_shuffle_epi8(t2, index);
        const __m128i b3 = _mm_shuffle_epi8(t3, index);
        const __m128i low01 = _mm_unpacklo_epi8(b0, b1);
        const __m128i high01 = _mm_unpackhi_epi8(b0, b1);
        const __m128i low23 = _mm_unpacklo_epi8(b2, b3);
        const __m128i high23 = _mm_unpackhi_epi8(b2, b3);
        auto* at = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(at, _mm_unpacklo_epi16(low01, low23));
        _mm_storeu_si128(at + 1, _mm_unpackhi_epi16(low01, low23));
        _mm_storeu_si128(at + 2, _mm_unpacklo_epi16(high01, high23));
        _mm_storeu_si128(at + 3, _mm_unpackhi_epi16(high01, high23));
    }
    colours_of_plain(indices + i, out + i, count - i, colours);
}

// Where the processor has 64-byte registers, the sixteen colours fill one,
// and a single permutation looks up sixteen pixels.
[[gnu::target("avx512f")]] void colours_of_permuted(const uint8_t* indices, uint32_t* out, int count,
                                                    const std::array<uint32_t, 16>& colours)
{
    const __m512i table = _mm512_loadu_si512(colours.data());
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        // The zero-masked forms: the plain ones start from an undefined
        // register, which GCC 12 takes for an uninitialised variable.
        const __m512i index =
            _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)));
        _mm512_storeu_si512(out + i, _mm512_maskz_permutexvar_epi32(0xFFFF, index, table));
    }
    colours_of_plain(indices + i, out + i, count - i, colours);
}
#endif

void colours_of(const uint8_t* indices, uint32_t* out, int count, const std::array<uint32_t, 16>& colours)
{
#if defined(ZARV_LOOKUP_BY_SHUFFLE)
    static const bool permute = __builtin_cpu_supports("avx512f") != 0;
    static const bool shuffle = __builtin_cpu_supports("ssse3") != 0;
    if (permute) {
        colours_of_permuted(indices, out, count, colours);
        return;
    }
    if (shuffle) {
        colours_of_shuffled(indices, out, count, colours);
        return;
    }
#endif
    colours_of_plain(indices, out, count, colours);
}

// The first and one-past-last window position whose taps show picture
// positions in [first, last].
std::pair<int, int> window_span(const std::vector<Tap>& taps, int first, int last)
{
    // Taps ascend: b is a or a + 1, and both grow along the line.
    const auto begin = std::lower_bound(taps.begin(), taps.end(), first, [](const Tap& t, int v) { return t.b < v; });
    const auto end = std::upper_bound(begin, taps.end(), last, [](int v, const Tap& t) { return v < t.a; });
    return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
}

bool same_cell(const TextCell& x, const TextCell& y)
{
    return x.character == y.character && x.foreground == y.foreground && x.background == y.background &&
           x.blink == y.blink;
}

} // namespace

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

SdlHost::SdlHost(const SdlOptions& options) : options_(options) {}

namespace {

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

std::unique_ptr<SdlHost> SdlHost::open(const SdlOptions& options, std::string& error)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked == nullptr) {
        leave_out_unreachable_wayland();
    }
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

ClockReading SdlHost::read_clock()
{
    const ClockReading clock = options_.clock ? *options_.clock : real_clock();
    if (record_.is_open()) {
        recorder_.record_clock(clock);
        record_.write(recorder_.take_text());
    }
    return clock;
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

void SdlHost::pump_events(Machine& machine)
{
    bool exposed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: closed_ = true; end_program(machine);
        case SDL_KEYDOWN: handle_key(machine, &event.key); break;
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
    } else if (caps_lock_) {
        // Only small letters answer in the quiz.
        title += " - Caps Lock staat aan";
    }
    if (title != title_) {
        title_ = title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }
}

void SdlHost::lay_out(const SDL_Surface& surface)
{
    // A new surface: its pixel format may differ from the last one's.
    rgb_ = display_palette(options_.palette);
    for (std::size_t i = 0; i < rgb_.size(); ++i) {
        colours_[i] = SDL_MapRGB(surface.format, rgb_[i].red, rgb_[i].green, rgb_[i].blue);
    }
    const SDL_PixelFormat& format = *surface.format;
    channels_ = {format.Rshift, format.Gshift, format.Bshift, format.Rloss, format.Gloss, format.Bloss, format.Amask};
    surface_width_ = surface.w;
    surface_height_ = surface.h;
    // Blending needs the colour channels: a surface of palette entries gets
    // nearest neighbour.
    ScaleMode mode = options_.scale_mode;
    if (format.BytesPerPixel == 1 && mode != ScaleMode::integer) {
        mode = ScaleMode::stretch;
    }
    area_ = picture_area(surface.w, surface.h, mode);
    column_taps_ = scale_taps(area_.width, screen_width_px, area_.smooth);
    whole_columns_ = !area_.smooth && area_.width % screen_width_px == 0 ? area_.width / screen_width_px : 0;
    row_taps_height_ = 0;
    layout_dirty_ = false;
}

void SdlHost::find_changes(const Console& console, bool whole)
{
    changes_.clear();
    const int height = picture_.height;
    if (whole) {
        draw_screen_part(console, picture_, 0, picture_.width - 1, 0, height - 1);
        shown_planes_ = console.graphics.planes;
        shown_row_writes_ = console.graphics.row_writes;
        shown_text_ = console.text;
        changes_.push_back({0, picture_.width - 1, 0, height - 1});
        return;
    }
    auto add = [&](int x0, int x1, int y0, int y1) {
        if (!changes_.empty() && changes_.back().y1 == y0 - 1 && changes_.back().x0 == x0 && changes_.back().x1 == x1) {
            changes_.back().y1 = y1;
        } else {
            changes_.push_back({x0, x1, y0, y1});
        }
    };
    if (console.mode == ScreenMode::graphics) {
        // Only a row written to since can have changed, and it changed if
        // any plane's bytes of it did; it is then sent whole, which costs
        // little more than a part of it. The kept picture is brought up to
        // date a run of changed rows at a time.
        int run = -1; // the first row of the run of changed rows, if any
        for (int y = 0; y <= height; ++y) {
            bool changed = false;
            if (y < height) {
                const auto index = static_cast<std::size_t>(y);
                const std::size_t row = plane_offset(0, y);
                if (console.graphics.row_writes[index] != shown_row_writes_[index]) {
                    shown_row_writes_[index] = console.graphics.row_writes[index];
                    for (std::size_t p = 0; p < 4; ++p) {
                        const uint8_t* now = console.graphics.planes[p].data() + row;
                        uint8_t* before = shown_planes_[p].data() + row;
                        if (std::memcmp(now, before, plane_line_bytes) != 0) {
                            std::memcpy(before, now, plane_line_bytes);
                            changed = true;
                        }
                    }
                } else {
                    assert(std::memcmp(&console.graphics.planes[0][row], &shown_planes_[0][row], plane_line_bytes) ==
                               0 &&
                           "a write to the graphics screen counted no rows");
                }
            }
            if (changed) {
                add(0, picture_.width - 1, y, y);
                run = run < 0 ? y : run;
            } else if (run >= 0) {
                draw_screen_part(console, picture_, 0, picture_.width - 1, run, y - 1);
                run = -1;
            }
        }
    } else {
        for (int row = 1; row <= text_rows; ++row) {
            int first = text_columns + 1;
            int last = 0;
            for (int column = 1; column <= text_columns; ++column) {
                if (!same_cell(cell_at(console.text, row, column), cell_at(shown_text_, row, column))) {
                    first = std::min(first, column);
                    last = column;
                }
            }
            if (last > 0) {
                for (int column = first; column <= last; ++column) {
                    shown_text_.cells[static_cast<std::size_t>((row - 1) * text_columns + column - 1)] =
                        cell_at(console.text, row, column);
                }
                const int x0 = glyph_width_px * (first - 1);
                const int x1 = glyph_width_px * last - 1;
                draw_screen_part(console, picture_, x0, x1, glyph_height_px * (row - 1), glyph_height_px * row - 1);
                add(x0, x1, glyph_height_px * (row - 1), glyph_height_px * row - 1);
            }
        }
    }
    if (changes_.size() > most_rectangles) {
        Change all = changes_.front();
        for (const Change& c : changes_) {
            all = {std::min(all.x0, c.x0), std::max(all.x1, c.x1), std::min(all.y0, c.y0), std::max(all.y1, c.y1)};
        }
        changes_.assign(1, all);
    }
}

SDL_Rect SdlHost::draw_change(SDL_Surface& surface, const Change& change)
{
    const auto [column0, column1] = window_span(column_taps_, change.x0, change.x1);
    const auto [row0, row1] = window_span(row_taps_, change.y0, change.y1);
    if (column0 >= column1 || row0 >= row1) {
        return {0, 0, 0, 0};
    }
    const int bytes_per_pixel = surface.format->BytesPerPixel;
    auto* base = static_cast<uint8_t*>(surface.pixels);
    const auto span_bytes = static_cast<std::size_t>((column1 - column0) * bytes_per_pixel);
    auto blend = [](int p00, int p01, int p10, int p11, int wx, int wy) {
        const int top = p00 * (256 - wx) + p01 * wx;
        const int bottom = p10 * (256 - wx) + p11 * wx;
        return (top * (256 - wy) + bottom * wy + 32768) >> 16;
    };
    for (int row = row0; row < row1; ++row) {
        uint8_t* out = base + static_cast<std::ptrdiff_t>(area_.y + row) * surface.pitch +
                       static_cast<std::ptrdiff_t>(area_.x + column0) * bytes_per_pixel;
        const Tap ty = row_taps_[static_cast<std::size_t>(row)];
        if (row > row0 && row_taps_[static_cast<std::size_t>(row - 1)] == ty) {
            std::memcpy(out, out - surface.pitch, span_bytes); // the same picture row again
            continue;
        }
        const uint8_t* upper = picture_.pixels.data() + static_cast<std::ptrdiff_t>(ty.a) * picture_.width;
        const uint8_t* lower = picture_.pixels.data() + static_cast<std::ptrdiff_t>(ty.b) * picture_.width;
        // Two alike picture rows blend to the same row: most of a text screen.
        const bool one_row = ty.weight == 0 || std::memcmp(upper + change.x0, lower + change.x0,
                                                           static_cast<std::size_t>(change.x1 - change.x0 + 1)) == 0;
        if (whole_columns_ == 1 && one_row && bytes_per_pixel == 4) {
            colours_of(upper + change.x0, reinterpret_cast<uint32_t*>(out), change.x1 - change.x0 + 1, colours_);
            continue;
        }
        if (whole_columns_ > 0 && one_row && bytes_per_pixel == 4) {
            // A whole multiple: each picture pixel's colour written that many times.
            auto* pixels = reinterpret_cast<uint32_t*>(out);
            for (int x = column_taps_[static_cast<std::size_t>(column0)].a; x <= change.x1; ++x) {
                const uint32_t colour = colours_[upper[x]];
                for (int k = 0; k < whole_columns_; ++k) {
                    *pixels++ = colour;
                }
            }
            continue;
        }
        for (int column = column0; column < column1; ++column) {
            const Tap tx = column_taps_[static_cast<std::size_t>(column)];
            const uint8_t i00 = upper[tx.a];
            uint32_t colour = colours_[i00];
            // Only where picture pixels of two colours meet is there anything to blend.
            if (i00 != upper[tx.b] || i00 != lower[tx.a] || i00 != lower[tx.b]) {
                const PaletteColour& c00 = rgb_[i00];
                const PaletteColour& c01 = rgb_[upper[tx.b]];
                const PaletteColour& c10 = rgb_[lower[tx.a]];
                const PaletteColour& c11 = rgb_[lower[tx.b]];
                const auto red = static_cast<uint32_t>(blend(c00.red, c01.red, c10.red, c11.red, tx.weight, ty.weight));
                const auto green =
                    static_cast<uint32_t>(blend(c00.green, c01.green, c10.green, c11.green, tx.weight, ty.weight));
                const auto blue =
                    static_cast<uint32_t>(blend(c00.blue, c01.blue, c10.blue, c11.blue, tx.weight, ty.weight));
                colour = (red >> channels_.red_loss) << channels_.red_shift |
                         (green >> channels_.green_loss) << channels_.green_shift |
                         (blue >> channels_.blue_loss) << channels_.blue_shift | channels_.alpha;
            }
            std::memcpy(out, &colour, static_cast<std::size_t>(bytes_per_pixel)); // little-endian formats
            out += bytes_per_pixel;
        }
    }
    return {area_.x + column0, area_.y + row0, column1 - column0, row1 - row0};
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
    if (layout_dirty_ || surface->w != surface_width_ || surface->h != surface_height_) {
        lay_out(*surface);
        whole = true;
    }
    const Console& console = machine.console;
    const int height = screen_image_height(console);
    if (!shown_valid_ || shown_mode_ != console.mode || picture_.height != height) {
        picture_.width = screen_width_px;
        picture_.height = height;
        picture_.pixels.resize(static_cast<std::size_t>(screen_width_px * height));
        shown_mode_ = console.mode;
        shown_valid_ = true;
        whole = true;
    }
    if (row_taps_height_ != height) {
        // Both screens fill the 4:3 area: the 400 rows of the text screen
        // are stretched to it, as on a monitor of the time, sharply unless
        // the window is to be filled by nearest neighbour.
        const bool smooth = area_.smooth || (height != screen_height_px && options_.scale_mode != ScaleMode::stretch);
        row_taps_ = scale_taps(area_.height, height, smooth);
        row_taps_height_ = height;
        whole = true;
    }
    find_changes(console, whole);
    if (changes_.empty()) {
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return;
    }
    rects_.clear();
    if (whole) {
        // Black around the picture; the picture's own area is drawn whole below.
        const int bytes_per_pixel = surface->format->BytesPerPixel;
        const int right = area_.x + area_.width;
        for (int y = 0; y < surface->h; ++y) {
            uint8_t* line = static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
            if (y < area_.y || y >= area_.y + area_.height) {
                std::memset(line, 0, static_cast<std::size_t>(surface->w * bytes_per_pixel));
                continue;
            }
            std::memset(line, 0, static_cast<std::size_t>(area_.x * bytes_per_pixel));
            std::memset(line + static_cast<std::ptrdiff_t>(right) * bytes_per_pixel, 0,
                        static_cast<std::size_t>((surface->w - right) * bytes_per_pixel));
        }
    }
    for (const Change& change : changes_) {
        const SDL_Rect rect = draw_change(*surface, change);
        if (rect.w > 0 && !whole) {
            rects_.push_back(rect);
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

void SdlHost::take_screenshot(const Machine& machine)
{
    const std::string folder =
        options_.screenshot_dir.empty() ? pictures_folder(machine.files.directory) : options_.screenshot_dir;
    OutputFile file;
    std::string path;
    std::string error = tr("no folder for pictures");
    if (!folder.empty() && create_numbered(folder, "zarv", file, path, error) &&
        write_png(file, screen_image(machine.console), error)) {
        print_message(format_message(tr("screenshot written to %s"), path.c_str()));
        title_message_ = "Schermafdruk: " + escaped(path);
    } else {
        print_message(format_message(tr("screenshot not written to %s: %s"), folder.c_str(), error.c_str()));
        title_message_ = "Schermafdruk mislukt: " + escaped(error);
    }
    title_message_until_ = steady_seconds() + title_message_seconds;
    update_title();
}

void SdlHost::record_poll(const Machine& machine)
{
    if (!record_.is_open()) {
        return;
    }
    recorder_.record_poll(machine.keyboard);
    const std::string text = recorder_.take_text();
    if (!text.empty()) {
        record_.write(text);
    }
}

double SdlHost::now()
{
    return steady_seconds();
}

// The rest of a frame is waited off on the window's events: a key that comes
// in is taken at once instead of at the end of the frame; other events (the
// mouse, say) do not shorten the frame.
void SdlHost::sleep_until(double when)
{
    for (;;) {
        const double left = when - steady_seconds();
        if (left <= 0) {
            return;
        }
        const int wait_ms = std::max(1, static_cast<int>(left * 1000.0));
        if (SDL_WaitEventTimeout(nullptr, wait_ms) != 0 && machine_ != nullptr) {
            pump_events(*machine_);
            if (!machine_->keyboard.queue.empty()) {
                return;
            }
        }
    }
}

void SdlHost::on_poll(Machine& machine)
{
    machine_ = &machine;
    // The program's answer to a key is shown as soon as it polls again, and
    // so is another screen, whatever the pace.
    if (machine.console.screen_switches != seen_switches_ || key_taken_) {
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
    key_taken_ = !machine.keyboard.queue.empty();
}

void SdlHost::before_blocking(Machine& machine)
{
    if (!shown_valid_) {
        // A window that has shown nothing has nothing stale on view. While
        // the command runs, its memory is made ready: the first touch of
        // its pages costs more than a frame, and the first frame, after the
        // command, would otherwise wait for it.
        ready_memory();
        return;
    }
    present(machine, false);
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
    picture_.pixels.assign(static_cast<std::size_t>(screen_pixel_count), 0);
}

void SdlHost::while_blocked(Machine& machine)
{
    pump_events(machine);
    present(machine, false);
}

void SdlHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)prompt; // the window itself waits for the key
    present(machine, false);
    // The console gets what the PC's console got from the program: the error
    // trap's message, and a failure no trap took; the farewell stays in the
    // window alone.
    finish_on_terminal(machine.console, untrapped_message, false, exit_status != 0);
    // Nobody could press a key in a window nobody sees.
    if (closed_ || invisible_) {
        return;
    }
    // The last screen stays until a key or until the window is closed.
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250) == 0) {
            update_title();
            continue;
        }
        if (event.type == SDL_QUIT) {
            return;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && !is_modifier(event.key.keysym.sym)) {
            const SDL_Keycode key = event.key.keysym.sym;
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0) {
                toggle_fullscreen();
                present(machine, true);
            } else if (key == SDLK_F12) {
                take_screenshot(machine);
            } else {
                return;
            }
        }
        if (event.type == SDL_WINDOWEVENT) {
            layout_dirty_ = true;
            present(machine, true);
        }
        update_title();
    }
}

void SdlHost::start_recording(OutputFile record)
{
    record_ = std::move(record);
}

bool SdlHost::finish_recording(std::string& error)
{
    if (!record_.is_open()) {
        return true;
    }
    if (!record_.close()) {
        error = record_.error();
        return false;
    }
    return true;
}

} // namespace zarv
