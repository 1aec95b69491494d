// zarv: the quiz's entry point. Reads the options, picks the host and runs
// the program on a fresh machine.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frame/screen_loop.h"
#include "hosts/headless/headless_host.h"
#include "hosts/sdl/sdl_host.h"
#include "platform/machine.h"

namespace {

constexpr const char* usage = R"(Usage: zarv [options]
A Dutch geography quiz. Reads its maps and place files from the current directory.

Window:
  --scale N            initial window size: N times 640 x 480 (default: the largest that fits)
  --fullscreen         start in full screen (Alt+Enter toggles)
  --speed classic|max|N  classic pace (default), unthrottled, or N polls per frame
  --record FILE        write the session as a key script for --headless --script

Headless (no window, no delays; for tests and scripts):
  --headless           run without a window
  --clock HH:MM:SS.CC  the time of day read for the random seed
  --keys "TOKENS"      keys to type, e.g. "3 1 a wait:10 shot:out/map Esc"
  --script FILE        key tokens from a file
  --screenshot FILE    write an indexed PNG of the last screen
  --cells FILE         write the text cells of the last screen (UTF-8)
  --idle N             stop with status 3 after N empty polls once the keys are used up (default 10000)

  --help, --version
Exit status: 0 after the farewell screen, 1 after the error trap, 2 for bad options,
3 when a headless run was stopped waiting for keys.
)";

constexpr const char* version = "ZARV Quiz " ZARV_VERSION R"(
Screen font: the quiz's code page 437 glyph table, converted from a bitmap font
Copyright (c) 2010-2014 Dimitar Toshkov Zhekov, with Reserved Font Name "Terminus Font".
Licensed under the SIL Open Font License 1.1 (third_party/font/OFL.txt).
Maps and places: Digital Chart of the World for GMT and GSHHG (LGPL-3.0-or-later),
cities from GeoNames (CC BY 4.0); see third_party/atlas/NOTICE.
)";

int bad_option(const std::string& message)
{
    std::fprintf(stderr, "zarv: %s\nTry 'zarv --help'.\n", message.c_str());
    return 2;
}

bool read_file(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

int run(int argc, char** argv)
{
    bool headless = false;
    zarv::HeadlessOptions headless_options;
    zarv::SdlOptions sdl_options;
    std::string script_text;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::fputs(version, stdout);
            return 0;
        }
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--fullscreen") {
            sdl_options.fullscreen = true;
        } else if (!value(v)) {
            return bad_option(arg.rfind("--", 0) == 0 ? "option " + arg + " needs a value or is unknown"
                                                      : "unknown argument " + arg);
        } else if (arg == "--clock") {
            headless_options.clock = zarv::parse_clock(v);
            if (!headless_options.clock) {
                return bad_option("--clock takes HH:MM:SS.CC");
            }
            sdl_options.clock = headless_options.clock;
        } else if (arg == "--keys") {
            script_text += v + "\n";
        } else if (arg == "--script") {
            std::string text;
            if (!read_file(v, text)) {
                return bad_option("cannot read " + v);
            }
            script_text = text + "\n" + script_text;
        } else if (arg == "--screenshot") {
            headless_options.screenshot_path = v;
        } else if (arg == "--cells") {
            headless_options.cells_path = v;
        } else if (arg == "--idle") {
            char* end = nullptr;
            headless_options.idle_polls = std::strtol(v.c_str(), &end, 10);
            if (end == v.c_str() || *end != '\0' || headless_options.idle_polls < 1) {
                return bad_option("--idle takes a positive number");
            }
        } else if (arg == "--scale") {
            char* end = nullptr;
            sdl_options.scale = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            if (end == v.c_str() || *end != '\0' || sdl_options.scale < 1 || sdl_options.scale > 16) {
                return bad_option("--scale takes a number from 1 to 16");
            }
        } else if (arg == "--speed") {
            if (!zarv::parse_speed(v, sdl_options.pace)) {
                return bad_option("--speed takes classic, max or a number of polls per frame");
            }
        } else if (arg == "--record") {
            sdl_options.record_path = v;
        } else {
            return bad_option("unknown option " + arg);
        }
    }
    std::string error;
    if (!zarv::parse_key_script(script_text, headless_options.script, error)) {
        return bad_option(error);
    }

    std::unique_ptr<zarv::Host> host;
    if (headless) {
        host = std::make_unique<zarv::HeadlessHost>(std::move(headless_options));
    } else {
        auto window = zarv::SdlHost::open(sdl_options, error);
        if (!window) {
            std::fprintf(stderr, "zarv: cannot open a window: %s\n(zarv --headless runs without one)\n", error.c_str());
            return 1;
        }
        host = std::move(window);
    }
    auto machine = std::make_unique<zarv::Machine>();
    auto state = std::make_unique<zarv::ProgramState>();
    machine->host = host.get();
    const zarv::ProgramResult result = zarv::run_program(*machine, *state);
    host->on_program_end(*machine, result.exit_status, result.untrapped_message, result.untrapped);
    return result.exit_status;
}

} // namespace

int main(int argc, char** argv)
{
    // A run-time failure of the program ends in its trap; anything else that
    // escapes is a fault of this program, reported rather than aborting.
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zarv: internal error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "zarv: internal error\n");
    }
    return 1;
}
