// The desktop host's screenshots (F12) and the recording of a session as a
// key script (--record).
#include "hosts/files/pictures_folder.h"
#include "hosts/files/png_file.h"
#include "hosts/running/real_clock.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/text/message.h"
#include "hosts/text/translation.h"
#include "platform/machine.h"

namespace zarv {

namespace {

constexpr double title_message_seconds = 3.0;

} // namespace

ClockReading SdlHost::read_clock()
{
    // A clock given in the options is returned unchanged at every call, so time stands still for
    // the program.
    const ClockReading clock = options_.clock ? *options_.clock : real_clock();
    if (record_.is_open()) {
        recorder_.record_clock(clock);
        // Written out at once, so the reading stands in the script ahead of whatever the next poll
        // records.
        record_.write(recorder_.take_text());
    }
    return clock;
}

void SdlHost::take_screenshot(const Machine& machine)
{
    const std::string folder =
        options_.screenshot_dir.empty() ? pictures_folder(machine.files.directory) : options_.screenshot_dir;
    OutputFile file;
    std::string path;
    // This reason stands when the folder is empty, since neither call below then runs.
    std::string error = tr("no folder for pictures");
    if (!folder.empty() && create_numbered(folder, "zarv", file, path, error) &&
        write_png(file, screen_image(machine.console), error)) {
        print_message(format_message(tr("screenshot written to %s"), path.c_str()));
        title_message_ = "Schermafdruk: " + escaped(path);
    } else {
        print_message(format_message(tr("screenshot not written to %s: %s"), folder.c_str(), error.c_str()));
        title_message_ = "Schermafdruk mislukt: " + escaped(error);
    }
    // A second screenshot replaces the message and starts its time afresh: taken at 10.0 and 11.5,
    // the end moves from 13.0 to 14.5.
    title_message_until_ = steady_seconds() + title_message_seconds;
    update_title();
}

// on_poll calls this after its pump_events, so keys that arrived during the frame's wait are
// already in the queue.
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

void SdlHost::start_recording(OutputFile record)
{
    // The open file is itself the switch: clock readings and polls before this call are not
    // recorded.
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
