// The page's icons are made from the program's own map screen, as the
// desktop's are; the browser build has no headless host, so this runs the
// program under Node.js with the same options the icon script gives the
// headless host, and writes each shot: of the key script as NAME.ppm.
//
// Usage: node icon_screen.js --headless --data DIR --clock HH:MM:SS.CC --keys TOKENS --shot-dir DIR
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "frame/screen_loop.h"
#include "hosts/keys/key_script.h"
#include "hosts/keys/script_player.h"
#include "hosts/pictures/screen_image.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/system.h"

namespace {

// Writes the console's present screen as a binary PPM: a text header starting with "P6", then
// three bytes for each pixel. False means that the file could not be opened, or that closing it
// failed.
bool write_ppm(const zarv::Console& console, const std::string& path)
{
    const zarv::IndexedImage image = zarv::screen_image(console);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", image.width, image.height);
    for (const uint8_t index : image.pixels) {
        // The mask keeps the index within 0 to 15 whatever the image holds: an index of 18 would
        // read entry 2.
        const zarv::PaletteColour& c = zarv::standard_palette[index & 15U];
        const unsigned char rgb[3] = {c.red, c.green, c.blue};
        std::fwrite(rgb, 1, sizeof rgb, out);
    }
    // fclose writes out what stdio still buffers, so a failure at that late point, on a full disk
    // for example, shows in its result.
    return std::fclose(out) == 0;
}

// A host with a fixed clock, driven by its polls: each poll lets the player feed the keyboard, a
// shot in the script calls back into write_ppm, and the end of the script ends the program. A
// failed shot does not stop the run; main asks ok() afterwards.
class IconHost : public zarv::Host {
public:
    // script_ is declared before player_ and so is initialised first. The player must be given the
    // member, as the parameter has been moved from by then.
    IconHost(zarv::KeyScript script, zarv::ClockReading clock, std::string shot_dir)
        : script_(std::move(script)), player_(script_), clock_(clock), shot_dir_(std::move(shot_dir))
    {
    }

    zarv::ClockReading read_clock() override { return clock_; }

    void on_poll(zarv::Machine& machine) override
    {
        const bool more = player_.play(machine.keyboard, [&](const std::string& name) {
            // write_ppm stands left of && so that it runs even after an earlier shot failed; the
            // other way round, one failure would skip the later shots.
            ok_ = write_ppm(machine.console, shot_dir_ + "/" + name + ".ppm") && ok_;
        });
        if (!more) {
            zarv::end_program(machine, 0);
        }
    }

    void on_program_end(zarv::Machine&, int, const zarv::Text&, bool) override {}

    bool ok() const { return ok_; }

private:
    zarv::KeyScript script_;
    zarv::ScriptPlayer player_;
    zarv::ClockReading clock_;
    std::string shot_dir_;
    bool ok_ = true;
};

} // namespace

int main(int argc, char** argv)
{
    std::string data = ".";
    std::string clock_text = "00:00:00.00";
    std::string keys;
    std::string shot_dir = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // This option takes no value, so it is dealt with before the next argument is taken as
        // one.
        if (option == "--headless") {
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "icon_screen: %s needs a value\n", option.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--data") {
            data = value;
        } else if (option == "--clock") {
            clock_text = value;
        } else if (option == "--keys") {
            keys = value;
        } else if (option == "--shot-dir") {
            shot_dir = value;
        } else {
            std::fprintf(stderr, "icon_screen: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    zarv::KeyScript script;
    std::string error;
    const auto clock = zarv::parse_clock(clock_text);
    // A bad clock stops the test before the script is parsed and leaves `error` empty, which is
    // why the message below looks at the clock first.
    if (!clock || !zarv::parse_key_script(keys, script, error)) {
        std::fprintf(stderr, "icon_screen: %s\n", clock ? error.c_str() : "bad --clock");
        return 2;
    }
    IconHost host(std::move(script), *clock, shot_dir);
    auto machine = std::make_unique<zarv::Machine>();
    auto state = std::make_unique<zarv::ProgramState>();
    machine->host = &host;
    machine->files.directory = data;
    const zarv::ProgramResult result = zarv::run_program(*machine, *state);
    // A shot that could not be written outranks the program's own exit status.
    if (!host.ok()) {
        std::fprintf(stderr, "icon_screen: a shot could not be written in %s\n", shot_dir.c_str());
        return 4;
    }
    return result.exit_status;
}
