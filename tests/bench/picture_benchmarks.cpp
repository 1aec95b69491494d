// Decoding a whole map picture, against the floor of copying its decoded bytes,
// and a whole map screen (clear, decode, frame, label). The shipped maps are
// loaded one by one (argument N is zarvtekN.pcx) for run.sh to set against
// Pillow's decoder on the same files.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "maps/picture_loader.h"
#include "menus/main_menu.h"
#include "support/test_support.h"

namespace zarv {
namespace {

// Times the map picture at several depths: decoding bytes already in memory, loading through a
// Machine and its file directory, and building the whole map screen. Setting the load figures
// beside the decode figures for the same picture shows what reaching the file adds. Input and
// screen are made before each timed loop, and the passes draw over the same screen.
const std::string fixture_dir = ZARV_TEST_FILES;
const std::string data_dir = std::string(ZARV_SOURCE_DIR) + "/data";

std::vector<uint8_t> fixture_bytes()
{
    const std::string text = test::read_text_file(fixture_dir + "/map_like.pcx");
    return {text.begin(), text.end()};
}

void decode_picture_from_memory(benchmark::State& state)
{
    const std::vector<uint8_t> file = fixture_bytes();
    GraphicsScreen screen;
    for (auto _ : state) {
        decode_map_picture(screen, file);
        // Counts the planes as used, so the compiler cannot drop the decoding as work without a
        // result.
        benchmark::DoNotOptimize(screen.planes.data());
    }
}
BENCHMARK(decode_picture_from_memory)->Unit(benchmark::kMicrosecond);

void load_picture_from_file(benchmark::State& state)
{
    Machine machine;
    machine.files.directory = fixture_dir;
    // The mode is set once, outside the loop, so the switch is not part of the figure.
    set_screen_mode(machine.console, ScreenMode::graphics);
    for (auto _ : state) {
        load_map_picture(machine, "map_like.pcx");
        benchmark::DoNotOptimize(machine.console.graphics.planes.data());
    }
}
BENCHMARK(load_picture_from_file)->Unit(benchmark::kMicrosecond);

void load_shipped_map(benchmark::State& state)
{
    Machine machine;
    machine.files.directory = data_dir;
    set_screen_mode(machine.console, ScreenMode::graphics);
    // Argument 3, for example, gives "zarvtek3.pcx".
    const Text name = "zarvtek" + std::to_string(state.range(0)) + ".pcx";
    for (auto _ : state) {
        load_map_picture(machine, name);
        benchmark::DoNotOptimize(machine.console.graphics.planes.data());
    }
}
// DenseRange includes both ends, so this makes six runs, one for each map picture in the region
// table.
BENCHMARK(load_shipped_map)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

// The same maps decoded from bytes already in memory: the decoding alone.
void decode_shipped_map(benchmark::State& state)
{
    // Read before the loop, so no file access is timed.
    const std::string text = test::read_text_file(data_dir + "/zarvtek" + std::to_string(state.range(0)) + ".pcx");
    const std::vector<uint8_t> file(text.begin(), text.end());
    GraphicsScreen screen;
    for (auto _ : state) {
        decode_map_picture(screen, file);
        benchmark::DoNotOptimize(screen.planes.data());
    }
}
BENCHMARK(decode_shipped_map)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

void copy_decoded_bytes_floor(benchmark::State& state)
{
    std::vector<uint8_t> from(153600, 0x5A);
    std::vector<uint8_t> to(153600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read by someone, so each pass has to write
        // them out.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copy_decoded_bytes_floor)->Unit(benchmark::kMicrosecond);

void whole_map_screen(benchmark::State& state)
{
    Machine machine;
    machine.files.directory = fixture_dir;
    set_screen_mode(machine.console, ScreenMode::graphics);
    for (auto _ : state) {
        // Clearing is inside the loop because it belongs to the cost of entering a map screen, and
        // it removes the frame and label of the pass before.
        clear_screen(machine.console);
        load_map_picture(machine, "map_like.pcx");
        draw_map_frame(machine.console);
        set_colour(machine.console, 15);
        move_cursor(machine.console, 27, 55);
        print_line(machine.console, "    AFRIKA");
        benchmark::DoNotOptimize(machine.console.graphics.planes.data());
    }
}
BENCHMARK(whole_map_screen)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zarv
