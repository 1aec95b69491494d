// The hot paths of the busy screens: one title pass, a full-width line, a
// full-height column, a row of text, and the image a host presents.
#include <benchmark/benchmark.h>

#include "frame/start_up.h"
#include "hosts/pictures/canvas_frame.h"
#include "hosts/pictures/display_palette.h"
#include "hosts/pictures/screen_image.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace zarv {
namespace {

void title_animation_pass(benchmark::State& state)
{
    Machine machine;
    ProgramState program;
    set_screen_mode(machine.console, ScreenMode::graphics);
    for (auto _ : state) {
        title_pass(machine, program);
        benchmark::DoNotOptimize(machine.console.graphics.planes.data());
    }
}
BENCHMARK(title_animation_pass);

// A title pass as the page shows it: the pass, then the canvas frame's
// comparison and conversion of what changed.
void title_pass_on_the_canvas(benchmark::State& state)
{
    Machine machine;
    ProgramState program;
    set_screen_mode(machine.console, ScreenMode::graphics);
    CanvasFrame frame;
    const auto palette = display_palette(PaletteChoice::standard);
    frame.update(machine.console, palette);
    for (auto _ : state) {
        title_pass(machine, program);
        benchmark::DoNotOptimize(frame.update(machine.console, palette));
    }
}
BENCHMARK(title_pass_on_the_canvas);

void full_width_line(benchmark::State& state)
{
    Console console;
    set_screen_mode(console, ScreenMode::graphics);
    int16_t y = 260;
    for (auto _ : state) {
        draw_line(console, 1, y, 640, y);
        y = static_cast<int16_t>(y == 410 ? 260 : y + 1);
        benchmark::DoNotOptimize(console.graphics.planes.data());
    }
}
BENCHMARK(full_width_line);

// The title's other line: a column crosses a pixel row of every plane.
void full_height_column(benchmark::State& state)
{
    Console console;
    set_screen_mode(console, ScreenMode::graphics);
    int16_t x = 0;
    for (auto _ : state) {
        draw_line(console, x, 0, x, 440);
        x = static_cast<int16_t>((x + 37) % 640);
        benchmark::DoNotOptimize(console.graphics.planes.data());
    }
}
BENCHMARK(full_height_column);

void eighty_character_line(benchmark::State& state)
{
    Console console;
    set_screen_mode(console, ScreenMode::graphics);
    const Text text(80, '\xB2');
    for (auto _ : state) {
        move_cursor(console, 5, 1);
        print_line(console, text);
        benchmark::DoNotOptimize(console.graphics.planes.data());
    }
}
BENCHMARK(eighty_character_line);

// What a host takes from the screen for every frame it shows: the palette
// indices of a busy graphics screen.
void graphics_screen_image(benchmark::State& state)
{
    Machine machine;
    ProgramState program;
    set_screen_mode(machine.console, ScreenMode::graphics);
    for (int i = 0; i < 200; ++i) {
        title_pass(machine, program);
    }
    for (auto _ : state) {
        const IndexedImage image = screen_image(machine.console);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(graphics_screen_image)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zarv
