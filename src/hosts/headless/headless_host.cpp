// The headless host.
#include "hosts/headless/headless_host.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <utility>

#include "hosts/common/png_file.h"
#include "hosts/common/screen_image.h"
#include "hosts/common/screen_text.h"
#include "hosts/common/terminal_output.h"
#include "platform/machine.h"

namespace zarv {

ClockReading real_clock()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths % 100)};
}

bool write_screen_files(const Machine& machine, const std::string& png_path, const std::string& cells_path)
{
    bool ok = true;
    if (!png_path.empty()) {
        std::string error;
        if (!write_png(png_path, screen_image(machine.console), error)) {
            std::fprintf(stderr, "zarv: cannot write %s: %s\n", png_path.c_str(), error.c_str());
            ok = false;
        }
    }
    if (!cells_path.empty()) {
        std::ofstream out(cells_path, std::ios::binary);
        out << cells_text(machine.console);
        if (!out) {
            std::fprintf(stderr, "zarv: cannot write %s\n", cells_path.c_str());
            ok = false;
        }
    }
    return ok;
}

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {}

ClockReading HeadlessHost::read_clock()
{
    if (options_.clock) {
        return *options_.clock;
    }
    if (options_.script.clock) {
        return *options_.script.clock;
    }
    return real_clock();
}

void HeadlessHost::on_poll(Machine& machine)
{
    if (!machine.keyboard.queue.empty()) {
        return;
    }
    const auto& items = options_.script.items;
    while (next_item_ < items.size()) {
        const ScriptItem& item = items[next_item_];
        switch (item.kind) {
        case ScriptItem::Kind::shot:
            write_screen_files(machine, item.name + ".png", item.name + ".txt");
            ++next_item_;
            break;
        case ScriptItem::Kind::wait:
            if (waited_ < item.count) {
                ++waited_;
                return;
            }
            waited_ = 0;
            ++next_item_;
            break;
        case ScriptItem::Kind::key:
            push_key(machine.keyboard, item.key);
            ++next_item_;
            return;
        }
    }
    if (++idle_ >= options_.idle_polls) {
        throw ProgramEnd{idle_exit_status};
    }
}

void HeadlessHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)exit_status;
    finish_on_terminal(machine.console, untrapped_message, prompt);
    write_screen_files(machine, options_.screenshot_path, options_.cells_path);
}

} // namespace zarv
