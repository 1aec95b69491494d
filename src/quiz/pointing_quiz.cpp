// The pointing quiz.
#include "quiz/pointing_quiz.h"

#include <algorithm>

#include "places/own_list.h"
#include "program/region_table.h"
#include "quiz/point_judge.h"
#include "quiz/quiz_run.h"
#include "quiz/quiz_steps.h"

namespace zarv {

namespace {

const Text blank_36(36, ' ');
constexpr int16_t marker_centre_px = marker_size_px / 2;

// The marker's block with its centre at (x, y), XORed: once shows it, twice
// removes it. The cursor's point keeps the block wholly on the screen.
void put_marker_at_centre(Machine& machine, const ProgramState& state, int16_t x, int16_t y)
{
    // Takes a centre, as the cursor is kept, and turns it into the corner that the block is drawn
    // from.
    put_block_xor(machine.console.graphics, static_cast<int16_t>(x - marker_centre_px),
                  static_cast<int16_t>(y - marker_centre_px), state.marker_sprite);
}

// Draws at the point now in the state, so a shown cursor has to be removed before cursor_x or
// cursor_y changes, or be removed at the saved old point.
void put_cursor(Machine& machine, const ProgramState& state)
{
    put_marker_at_centre(machine, state, state.cursor_x, state.cursor_y);
}

// A place already holds the block's top-left corner, so no half size is taken off here, unlike for
// the cursor.
void put_place_marker(Machine& machine, const ProgramState& state, int16_t place)
{
    const Place& p = state.places.places[static_cast<std::size_t>(place)];
    put_block_xor(machine.console.graphics, p.x, p.y, state.marker_sprite);
}

// The limits are applied to the int sum and only then is it narrowed, so a step past an edge is
// cut off at the limit.
int16_t clamped(int value, int low, int high)
{
    return static_cast<int16_t>(std::clamp(value, low, high));
}

// The cursor moved by an arrow key; false for any other key.
bool move_cursor_by_key(ProgramState& state, const Text& key, bool shift)
{
    const int16_t step = shift ? cursor_fine_step_px : cursor_step_px;
    int dx = 0;
    int dy = 0;
    if (key == extended_key(scan_left)) {
        dx = -step;
    } else if (key == extended_key(scan_right)) {
        dx = step;
    } else if (key == extended_key(scan_up)) {
        dy = -step;
    } else if (key == extended_key(scan_down)) {
        dy = step;
    } else {
        return false;
    }
    // The half marker kept free at each edge is what lets the whole block be drawn. A move stopped
    // by an edge still returns true, so the caller compares the points itself.
    state.cursor_x = clamped(state.cursor_x + dx, marker_centre_px, screen_width_px - 1 - marker_centre_px);
    state.cursor_y = clamped(state.cursor_y + dy, marker_centre_px, screen_height_px - 1 - marker_centre_px);
    return true;
}

// Any key, or a press of the pointer.
void wait_for_key_or_press(Machine& machine)
{
    machine.pointer.listening = true;
    for (;;) {
        const Text key = poll_key(machine);
        // The press is asked for first, so it is used up even when a key came in the same round.
        if (take_press(machine.pointer) || !key.empty()) {
            break;
        }
    }
    machine.pointer.listening = false;
}

struct Point {
    int16_t x = 0;
    int16_t y = 0;
};

// Waits for the point: a press, or Enter or Space at the cursor, which the
// arrows move meanwhile. Nothing when the player leaves with Esc.
std::optional<Point> wait_for_point(Machine& machine, ProgramState& state)
{
    machine.pointer.listening = true;
    // A press made before this question was on display must not count as its answer.
    machine.pointer.press.reset();
    // From here the cursor is on the screen. Each way out that yields a point removes it exactly
    // once; a second XOR would draw it again.
    put_cursor(machine, state);
    std::optional<Point> point;
    for (;;) {
        const Text key = poll_key(machine);
        if (const auto press = take_press(machine.pointer)) {
            // Removed while the state still holds the point at which it was drawn; the lines below
            // overwrite that point.
            put_cursor(machine, state);
            state.cursor_x = clamped(press->x_px, marker_centre_px, screen_width_px - 1 - marker_centre_px);
            state.cursor_y = clamped(press->y_px, marker_centre_px, screen_height_px - 1 - marker_centre_px);
            // The verdict gets the point as pressed, while the cursor gets the clamped one. A
            // press in the outermost pixels is therefore judged where it was made, though the next
            // question's cursor starts a little further in.
            point = Point{press->x_px, press->y_px};
            break;
        }
        if (key.empty()) {
            continue;
        }
        if (key == char_text(key_escape)) {
            // As in the PC's own way: what stands stays until the main menu clears it.
            break;
        }
        if (key == char_text(key_enter) || key == char_text(key_space)) {
            put_cursor(machine, state);
            point = Point{state.cursor_x, state.cursor_y};
            break;
        }
        // Kept because the move overwrites the state, and the old block can only be removed by
        // drawing it again at its old point. When the point did not change, for instance at an
        // edge, nothing is redrawn.
        const int16_t old_x = state.cursor_x;
        const int16_t old_y = state.cursor_y;
        if (move_cursor_by_key(state, key, machine.keyboard.shift_held) &&
            (old_x != state.cursor_x || old_y != state.cursor_y)) {
            put_marker_at_centre(machine, state, old_x, old_y);
            put_cursor(machine, state);
        }
    }
    machine.pointer.listening = false;
    return point;
}

// Question `number`, for place `place`; false when the player leaves with Esc.
bool ask_pointing_question(Machine& machine, ProgramState& state, int16_t number, int16_t place)
{
    Console& console = machine.console;
    const Place& asked = state.places.places[static_cast<std::size_t>(place)];
    set_colour(console, 15);
    print_line_at(console, 6, 1, pointing_question(asked.name));
    set_colour(console, 1);
    print_line_at(console, 8, 1, "Wijs het aan op de kaart:");
    print_line_at(console, 9, 1, "klik, of pijltjes en Enter");
    const auto point = wait_for_point(machine, state);
    if (!point) {
        return false;
    }
    // A null grid makes judge_point go by the distance to the markers instead of by land.
    const CountryGrid* grid = state.country_grid ? &*state.country_grid : nullptr;
    // `place` is a number in state.places but is looked up here in choice_places, so for a
    // practice list the asked places must have the same numbers in both tables.
    const PointVerdict verdict = judge_point(choice_places(state), grid, place, point->x, point->y);
    AnsweredQuestion question;
    question.number = number;
    question.place = asked.name;
    question.right = verdict.right;
    question.x = asked.x;
    question.y = asked.y;
    if (verdict.place != 0) {
        // The verdict's number belongs to choice_places and may lie beyond the end of
        // state.places, so the name has to come from the same table that was judged.
        question.pointed_place = choice_places(state).places[static_cast<std::size_t>(verdict.place)].name;
    }
    report_answer(machine, question);
    set_colour(console, 15);
    if (verdict.right) {
        print_line_at(console, 12, 1, "!!! GOED !!!");
        ++state.tally.right_count;
    } else {
        print_line_at(console, 12, 1,
                      verdict.place != 0 ? "Fout, dat is " + question.pointed_place : Text{"Fout, daar ligt niets"});
        ++state.tally.wrong_count;
    }
    // Where it is, until any key.
    put_place_marker(machine, state, place);
    wait_for_key_or_press(machine);
    put_place_marker(machine, state, place);
    // Row 6 held the question and changes with each place, so it is blanked here too. Rows 8 to 15
    // take in the two lines of instruction and the verdict on row 12; the count on row 4 stays.
    print_line_at(console, 6, 1, blank_36);
    for (int16_t row = 8; row <= 15; ++row) {
        print_line_at(console, row, 1, blank_36);
    }
    return true;
}

} // namespace

Text pointing_question(const Text& name)
{
    return "Waar ligt " + name + " ?";
}

NextScreen run_pointing_quiz(Machine& machine, ProgramState& state, const QuizScreen& quiz)
{
    PlaceTable& table = state.places;
    load_quiz_places(machine, state, quiz);
    // Needs the loaded table: the order decides which place number each question gets.
    build_question_order(machine.random, table);
    // Countries are judged by their land, where the atlas has the map.
    const bool countries = quiz.question_line == country_question;
    // Any other question line, such as that of the cities, leaves the grid empty, and points are
    // then judged by the markers.
    state.country_grid = countries ? load_country_grid(machine, quiz.place_file) : std::nullopt;
    open_quiz(machine, state);
    // Set once for each run and not for each question, so the cursor starts a question where the
    // last one left it.
    state.cursor_x = cursor_start_x;
    state.cursor_y = cursor_start_y;
    if (machine.quiz_observer != nullptr) {
        machine.quiz_observer->quiz_started(
            {region_name(quiz.region_label), quiz.place_file, quiz.question_line, table.place_count, true});
    }
    const int16_t count = table.place_count;
    for (int16_t i = 1; i <= count; ++i) {
        if (!ask_pointing_question(machine, state, i, table.question_order[static_cast<std::size_t>(i)])) {
            // The question left open is neither tallied nor reported as answered; the observer
            // hears only of the end.
            report_end(machine, QuizEnd::left_with_escape);
            state.country_grid.reset();
            reset_quiz(state);
            return MainMenuScreen{};
        }
    }
    // Reads the tally and the place count, so it has to come before reset_quiz clears both.
    show_result(machine, state);
    wait_for_key_or_press(machine);
    // reset_quiz does not touch the grid, so both ways out of the run drop it themselves.
    state.country_grid.reset();
    reset_quiz(state);
    return MainMenuScreen{};
}

} // namespace zarv
