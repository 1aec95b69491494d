// zarv in the browser: the page's settings, then one game after another on a
// fresh machine, with the data files that the page carries and the list of
// one's own that it may carry. Settings or a list the page cannot use start
// no game at all: the page says what is wrong.
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "frame/screen_loop.h"
#include "hosts/web/page_list.h"
#include "hosts/web/page_results.h"
#include "hosts/web/web_host.h"
#include "lists/list_file.h"
#include "page/page_lists.h"
#include "platform/machine.h"
#include "program/region_table.h"

namespace {

// What a run asks, for the page's results: as the map screen chose it.
std::string kind_of(const zarv::QuizStart& start, const std::optional<zarv::OwnList>& list)
{
    if (list && start.place_file == list->file_name && start.question_line == list->question_line) {
        return "eigen lijst";
    }
    for (const zarv::Region& region : zarv::region_table()) {
        if (start.place_file == region.country_file) {
            return "landen";
        }
        if (start.place_file == region.city_file) {
            return "steden";
        }
    }
    return "eigen lijst";
}

// The list the page carries, if any; false when it cannot be used.
bool read_page_list(std::optional<zarv::OwnList>& list, std::string& message)
{
    const auto source = zarv::page_list_source();
    if (!source) {
        return true;
    }
    if (source->broken) {
        message = "De lijst in de link is niet compleet: kopieer de hele link nog eens.";
        return false;
    }
    list = zarv::read_list_bytes(source->bytes, source->name, message);
    if (!list) {
        message.at(0) = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
        message += ".";
        return false;
    }
    zarv::show_list_in_use(zarv::list_json(*list));
    return true;
}

} // namespace

int main()
{
    zarv::WebOptions options;
    std::optional<zarv::OwnList> list;
    std::string message;
    if (!zarv::read_page_options(options, message) || !read_page_list(list, message)) {
        zarv::refuse_page(message);
        return 0;
    }
    zarv::PageResults results([&list](const zarv::QuizStart& start) { return kind_of(start, list); });
    results.set_pupil_source(zarv::page_pupil);
    for (;;) {
        zarv::WebHost host(options);
        auto machine = std::make_unique<zarv::Machine>();
        auto state = std::make_unique<zarv::ProgramState>();
        machine->host = &host;
        machine->quiz_observer = &results;
        state->own_list = list;
        const zarv::ProgramResult result = zarv::run_program(*machine, *state);
        results.cut_short();
        host.on_program_end(*machine, result.exit_status, result.untrapped_message, result.untrapped);
        host.wait_for_another_game();
        options = zarv::WebOptions{}; // the next game is the player's own
    }
}
