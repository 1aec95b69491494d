// The quiz run: the opening lines, one question per place with the marker on
// the map, the verdicts, the tally and the reset.
#include "quiz/quiz_run.h"

#include "places/own_list.h"
#include "platform/errors.h"
#include "quiz/report/quiz_observer.h"

namespace zarv {

namespace {

const Text blank_32(32, ' ');
const Text blank_36(36, ' ');

void write_count_line(Console& console, int16_t row, const Text& before, int16_t value, const Text& after)
{
    move_cursor(console, row, 1);
    print_text(console, before);
    print_number(console, value);
    print_line(console, after);
}

// Any key, Esc and keys without a character included.
Text wait_for_key(Machine& machine)
{
    Text key;
    while (key.empty()) {
        key = poll_key(machine);
    }
    return key;
}

void put_marker(Machine& machine, const ProgramState& state, int16_t place)
{
    const Place& p = state.places.places[static_cast<std::size_t>(place)];
    put_block_xor(machine.console.graphics, p.x, p.y, state.marker_sprite);
}

void report_answer(Machine& machine, const ProgramState& state, int16_t number, int16_t place, int16_t answer)
{
    if (machine.quiz_observer == nullptr) {
        return;
    }
    const ChoiceSet& choices = state.choices;
    AnsweredQuestion question;
    question.number = number;
    question.place = state.places.places[static_cast<std::size_t>(place)].name;
    question.choices = {choices.choice_a, choices.choice_b, choices.choice_c};
    question.answer_slot = answer;
    question.right = answer == choices.right_slot;
    machine.quiz_observer->question_answered(question);
}

void report_end(Machine& machine, QuizEnd end)
{
    if (machine.quiz_observer != nullptr) {
        machine.quiz_observer->quiz_ended(end);
    }
}

// The label as the map screen shows it, without the blanks that place it.
Text region_name(const Text& label)
{
    const auto first = label.find_first_not_of(' ');
    return first == Text::npos ? Text{} : label.substr(first, label.find_last_not_of(' ') - first + 1);
}

// Question `number` of the run, for the place numbered `place`; false when
// the player abandons the run with Esc.
bool ask_question(Machine& machine, ProgramState& state, int16_t number, int16_t place)
{
    Console& console = machine.console;
    ChoiceSet& choices = state.choices;
    fill_choices(machine.random, state.places, choices, place);
    set_colour(console, 1);
    const Text labels[3] = {"A - ", "B - ", "C - "};
    for (int16_t slot = 1; slot <= 3; ++slot) {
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
        answer = key == "a" ? 1 : key == "b" ? 2 : key == "c" ? 3 : 0;
    }
    report_answer(machine, state, number, place, answer);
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
    Console& console = machine.console;
    PlaceTable& table = state.places;
    state.active_quiz_file = quiz.place_file;
    if (quiz.own_list && state.own_list) {
        load_own_list(table, *state.own_list);
    } else {
        load_places(machine, table, state.active_quiz_file);
    }
    // Fewer than three different names can never fill the three choices.
    if (table.place_count > 0 && different_names_up_to_three(table) < 3) {
        raise_error(ErrorCode::illegal_function_call);
    }
    build_question_order(machine.random, table);
    set_colour(console, 1);
    write_count_line(console, 4, "Er zijn", table.place_count, "opgavens");
    set_colour(console, 15);
    print_line_at(console, 6, 1, quiz.question_line);
    if (machine.quiz_observer != nullptr) {
        machine.quiz_observer->quiz_started(
            {region_name(quiz.region_label), quiz.place_file, quiz.question_line, table.place_count});
    }
    const int16_t count = table.place_count;
    for (int16_t i = 1; i <= count; ++i) {
        const int16_t place = table.question_order[static_cast<std::size_t>(i)];
        put_marker(machine, state, place);
        if (!ask_question(machine, state, i, place)) {
            report_end(machine, QuizEnd::left_with_escape);
            reset_quiz(state);
            return MainMenuScreen{};
        }
    }
    for (int16_t row = 4; row <= 6; ++row) {
        print_line_at(console, row, 1, blank_32);
    }
    set_colour(console, 15);
    write_count_line(console, 6, "U had er", state.tally.right_count, "goed");
    write_count_line(console, 8, "en had er", state.tally.wrong_count, "fout");
    write_count_line(console, 10, "van de", table.place_count, "opgaves");
    report_end(machine, QuizEnd::completed);
    wait_for_key(machine);
    reset_quiz(state);
    return MainMenuScreen{};
}

void reset_quiz(ProgramState& state)
{
    state.tally = Tally{};
    PlaceTable& table = state.places;
    for (int16_t k = 1; k <= table.place_count; ++k) {
        table.places[static_cast<std::size_t>(k)] = Place{};
        table.question_order[static_cast<std::size_t>(k)] = 0;
    }
    state.active_quiz_file.clear();
    table.place_count = 0;
}

} // namespace zarv
