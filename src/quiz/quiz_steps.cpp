// The steps that both ways of asking share.
#include "quiz/quiz_steps.h"

#include "places/own_list.h"
#include "platform/errors.h"

namespace zarv {

namespace {

const Text blank_32(32, ' ');

void write_count_line(Console& console, int16_t row, const Text& before, int16_t value, const Text& after)
{
    move_cursor(console, row, 1);
    print_text(console, before);
    print_number(console, value);
    print_line(console, after);
}

} // namespace

// Returns only when poll_key gives a text that is not empty, so callers need no check for an empty
// key.
Text wait_for_key(Machine& machine)
{
    Text key;
    while (key.empty()) {
        key = poll_key(machine);
    }
    return key;
}

// Cuts blanks at both ends and keeps those inside. Two blanks, NEDERLAND and one blank give first
// 2 and last 10, so 9 characters are kept; a label of blanks alone gives an empty text.
Text region_name(const Text& label)
{
    const auto first = label.find_first_not_of(' ');
    return first == Text::npos ? Text{} : label.substr(first, label.find_last_not_of(' ') - first + 1);
}

void load_quiz_places(Machine& machine, ProgramState& state, const QuizScreen& quiz)
{
    PlaceTable& table = state.places;
    state.active_quiz_file = quiz.place_file;
    // Both are needed: a quiz that asks for the list and a list in the state. Otherwise the place
    // file is read and choice_places stays as the last reset left it.
    if (quiz.own_list && state.own_list) {
        load_own_list(table, *state.own_list);
        load_choice_places(state.choice_places, *state.own_list);
    } else {
        load_places(machine, table, state.active_quiz_file);
    }
    // Fewer than three different names can never fill the three choices.
    if (table.place_count > 0 && different_names_up_to_three(choice_places(state)) < 3) {
        raise_error(ErrorCode::illegal_function_call);
    }
}

const PlaceTable& choice_places(const ProgramState& state)
{
    return state.choice_places.place_count > 0 ? state.choice_places : state.places;
}

void open_quiz(Machine& machine, const ProgramState& state)
{
    set_colour(machine.console, 1);
    write_count_line(machine.console, 4, "Er zijn", state.places.place_count, "opgavens");
}

void report_answer(Machine& machine, const AnsweredQuestion& question)
{
    if (machine.quiz_observer != nullptr) {
        machine.quiz_observer->question_answered(question);
    }
}

void report_end(Machine& machine, QuizEnd end)
{
    if (machine.quiz_observer != nullptr) {
        machine.quiz_observer->quiz_ended(end);
    }
}

void show_result(Machine& machine, const ProgramState& state)
{
    Console& console = machine.console;
    // Clears the opening count and the question row, as the first result line goes on row 6.
    for (int16_t row = 4; row <= 6; ++row) {
        print_line_at(console, row, 1, blank_32);
    }
    set_colour(console, 15);
    // In a completed run each question raised one of the two tallies, so right and wrong add up to
    // the place count: 9 and 3 for 12 places.
    write_count_line(console, 6, "U had er", state.tally.right_count, "goed");
    write_count_line(console, 8, "en had er", state.tally.wrong_count, "fout");
    write_count_line(console, 10, "van de", state.places.place_count, "opgaves");
    report_end(machine, QuizEnd::completed);
}

} // namespace zarv
