// zarv in the browser: the page's settings, then one game after another on a
// fresh machine, with the data files that the page carries. Settings the
// page cannot use start no game at all: the page says what is wrong.
#include <memory>
#include <string>

#include "frame/screen_loop.h"
#include "hosts/web/web_host.h"
#include "platform/machine.h"

int main()
{
    zarv::WebOptions options;
    std::string message;
    if (!zarv::read_page_options(options, message)) {
        zarv::refuse_page(message);
        return 0;
    }
    for (;;) {
        zarv::WebHost host(options);
        auto machine = std::make_unique<zarv::Machine>();
        auto state = std::make_unique<zarv::ProgramState>();
        machine->host = &host;
        machine->files.directory = "/data";
        const zarv::ProgramResult result = zarv::run_program(*machine, *state);
        host.on_program_end(*machine, result.exit_status, result.untrapped_message, result.untrapped);
        host.wait_for_another_game();
        options = zarv::WebOptions{}; // the next game is the player's own
    }
}
