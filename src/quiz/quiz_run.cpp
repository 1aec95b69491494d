// The quiz run: the opening lines, one question per place with the marker on
// the map, the verdicts, the tally and the reset.
#include "quiz/quiz_run.h"

#include "quiz/pointing_quiz.h"
#include "quiz/quiz_steps.h"
#include "quiz/report/quiz_observer.h"

namespace zarv {

namespace {

const Text blank_36(36, ' ');

// A toggle: run_quiz calls it to show the marker before a question, and ask_question calls it
// again after the answer to remove it. An extra or a missing call would leave a marker on the map.
void put_marker(Machine& machine, const ProgramState& state, int16_t place)
{
    const Place& p = state.places.places[static_cast<std::size_t>(place)];
    put_block_xor(machine.console.graphics, p.x, p.y, state.marker_sprite);
}

// Reads the choices as they were offered, so it has to run before ask_question empties them. The
// three are stored in slot order, which makes answer slot 1 the first of the array.
void report_choice(Machine& machine, const ProgramState& state, int16_t number, int16_t place, int16_t answer)
{
    const ChoiceSet& choices = state.choices;
    const Place& asked = state.places.places[static_cast<std::size_t>(place)];
    AnsweredQuestion question;
    question.number = number;
    question.place = asked.name;
    question.choices = {choices.choice_a, choices.choice_b, choices.choice_c};
    question.answer_slot = answer;
    question.right = answer == choices.right_slot;
    question.x = asked.x;
    question.y = asked.y;
    report_answer(machine, question);
}

// Question `number` of the run, for the place numbered `place`; false when
// the player abandons the run with Esc.
bool ask_question(Machine& machine, ProgramState& state, int16_t number, int16_t place)
{
    Console& console = machine.console;
    ChoiceSet& choices = state.choices;
    // Drawn from choice_places, which for a practice list also holds the rest of its map; `place`
    // must mean the same place there as in state.places.
    fill_choices(machine.random, choice_places(state), choices, place);
    set_colour(console, 1);
    const Text labels[3] = {"A - ", "B - ", "C - "};
    for (int16_t slot = 1; slot <= 3; ++slot) {
        // Slots 1 to 3 land on rows 8 to 10, inside the rows blanked after the answer.
        move_cursor(console, static_cast<int16_t>(7 + slot), 1);
        print_text(console, labels[slot - 1]);
        print_line(console, choice_text(choices, slot));
    }
    int16_t answer = 0;
    while (answer == 0) {
        const Text key = wait_for_key(machine);
        if (key == char_text(key_escape)) {
            // Marker, texts and choices stay until the main menu clears the screen.
            return false;
        }
        // Any other key gives 0 and the loop waits on, so a stray key costs the player nothing.
        answer = key == "a" ? 1 : key == "b" ? 2 : key == "c" ? 3 : 0;
    }
    report_choice(machine, state, number, place, answer);
    set_colour(console, 15);
    move_cursor(console, 12, 1);
    if (answer == choices.right_slot) {
        print_line(console, "!!! GOED !!!");
        ++state.tally.right_count;
    } else {
        print_text(console, "Fout, het was ");
        print_line(console, state.places.places[static_cast<std::size_t>(place)].name);
        ++state.tally.wrong_count;
    }
    // Holds the verdict and the marker on the screen until a key comes; everything after this line
    // wipes them.
    wait_for_key(machine);
    choices = ChoiceSet{};
    put_marker(machine, state, place);
    // Only 36 columns are blanked: longer texts leave their tails until the menu.
    for (int16_t row = 8; row <= 15; ++row) {
        print_line_at(console, row, 1, blank_36);
    }
    return true;
}

} // namespace

NextScreen run_quiz(Machine& machine, ProgramState& state, const QuizScreen& quiz)
{
    // Decided before anything is loaded, since the pointing quiz loads, reports and resets for
    // itself.
    if (state.ask_way == AskWay::point) {
        return run_pointing_quiz(machine, state, quiz);
    }
    Console& console = machine.console;
    PlaceTable& table = state.places;
    load_quiz_places(machine, state, quiz);
    build_question_order(machine.random, table);
    open_quiz(machine, state);
    set_colour(console, 15);
    // Printed once for the whole run: the question is the same for each place, and the blanking
    // between questions starts at row 8.
    print_line_at(console, 6, 1, quiz.question_line);
    if (machine.quiz_observer != nullptr) {
        machine.quiz_observer->quiz_started(
            {region_name(quiz.region_label), quiz.place_file, quiz.question_line, table.place_count, false});
    }
    const int16_t count = table.place_count;
    for (int16_t i = 1; i <= count; ++i) {
        const int16_t place = table.question_order[static_cast<std::size_t>(i)];
        put_marker(machine, state, place);
        if (!ask_question(machine, state, i, place)) {
            // Reported before the reset, without show_result, so an abandoned run shows no result
            // lines and its open question counts nowhere.
            report_end(machine, QuizEnd::left_with_escape);
            reset_quiz(state);
            return MainMenuScreen{};
        }
    }
    show_result(machine, state);
    wait_for_key(machine);
    reset_quiz(state);
    return MainMenuScreen{};
}

// The teacher's list and the way of asking are left alone, so they hold for the next quiz of the
// session.
void reset_quiz(ProgramState& state)
{
    state.tally = Tally{};
    PlaceTable& table = state.places;
    for (int16_t k = 1; k <= table.place_count; ++k) {
        table.places[static_cast<std::size_t>(k)] = Place{};
        table.question_order[static_cast<std::size_t>(k)] = 0;
    }
    state.active_quiz_file.clear();
    // Cleared only after the loop above, which takes its bound from it.
    table.place_count = 0;
    // The count alone is enough: choice_places falls back to state.places when it is 0, whatever
    // entries remain.
    state.choice_places.place_count = 0;
}

} // namespace zarv
