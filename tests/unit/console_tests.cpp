/*
 * Drives a console through printing, cursor moves, colours and mode switches, then checks the
 * outcome three ways: the stored character cells, the painted pixels and the cursor. Rows and
 * columns count from 1, and a full row leaves the cursor on column 81, so the wrap waits for the
 * next printable byte. Printing scrolls inside a window that ends one row above the bottom: row 29
 * of 30 on the graphics screen, row 24 of 25 on the text screen. Each test builds its own console,
 * so nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/errors.h"
#include "platform/font.h"
#include "support/test_support.h"

namespace zarv {
namespace {

// Tests that draw lines rely on the state this leaves: the foreground is 15, so a line drawn
// without a set_colour call shows up as pixels of colour 15.
Console graphics_console()
{
    Console console;
    set_screen_mode(console, ScreenMode::graphics);
    return console;
}

// Position counted from 1. Column 81 is a legal value here: it means that the row is full and the
// wrap is still to come. The defaulted comparison lets one EXPECT_EQ check row and column
// together.
struct Cursor {
    int row;
    int column;
    bool operator==(const Cursor&) const = default;
};

Cursor cursor(const Console& c)
{
    return {c.row, c.column};
}

// Runs the callable and gives the number of the RuntimeError it raises, or 0 when it returns
// normally. An exception of another type is not caught here, so it fails the test instead of
// passing for a number.
template <typename F> uint8_t error_number_of(F&& f)
{
    try {
        f();
    } catch (const RuntimeError& error) {
        return error.number();
    }
    return 0;
}

// The 80th byte leaves the cursor on column 81 and the line end then moves down once. If the wrap
// came at once, each line would take two rows and the cursor would end far below row 23. With 22
// lines the cursor also stays above the last window row of both modes, so no scrolling disturbs
// the rows that are checked.
TEST(Console, EightyByteLineFillsTheRowWithoutAnEmptyRow)
{
    for (const ScreenMode mode : {ScreenMode::graphics, ScreenMode::text}) {
        Console console;
        set_screen_mode(console, mode);
        for (int i = 0; i < 22; ++i) {
            print_line(console, Text(80, 'x'));
        }
        EXPECT_EQ(cursor(console), (Cursor{23, 1}));
        EXPECT_EQ(test::screen_row(console, 22), std::string(80, 'x'));
        EXPECT_EQ(test::screen_row(console, 23), std::string(80, ' '));
    }
}

// An item moves down as a whole when its last byte would pass column 80. Seven bytes from column
// 75 would end on 81, so they go to row 4; six end exactly on 80, so they stay and leave the
// cursor on 81.
TEST(Console, FitRuleMovesAnItemThatDoesNotFitToTheNextRow)
{
    Console console = graphics_console();
    move_cursor(console, 3, 75);
    print_text(console, "1234567");
    EXPECT_EQ(test::screen_row(console, 3), std::string(80, ' '));
    EXPECT_EQ(test::screen_row(console, 4).substr(0, 8), "1234567 ");
    EXPECT_EQ(cursor(console), (Cursor{4, 8}));

    move_cursor(console, 6, 75);
    print_text(console, "123456");
    EXPECT_EQ(test::screen_row(console, 6).substr(74), "123456");
    EXPECT_EQ(cursor(console), (Cursor{6, 81}));
    // The next printable byte goes to column 1 of the next row.
    print_text(console, "Z");
    EXPECT_EQ(test::screen_row(console, 7).substr(0, 1), "Z");

    // A long item from column 1 gets no new line in front and runs on.
    move_cursor(console, 10, 1);
    print_text(console, Text(90, 'y'));
    EXPECT_EQ(test::screen_row(console, 10), std::string(80, 'y'));
    EXPECT_EQ(test::screen_row(console, 11).substr(0, 11), std::string(10, 'y') + " ");
}

// A number is printed with a trailing blank, and with a leading blank where a minus sign would
// stand. That is why the sentence below has blanks around 25 although neither text beside it
// contains one at the join.
TEST(Console, NumberTexts)
{
    EXPECT_EQ(number_text(25), " 25 ");
    EXPECT_EQ(number_text(0), " 0 ");
    EXPECT_EQ(number_text(-7), "-7 ");
    EXPECT_EQ(number_text(-32768), "-32768 ");
    Console console = graphics_console();
    move_cursor(console, 4, 1);
    print_text(console, "Er zijn");
    print_number(console, 25);
    print_line(console, "opgavens");
    EXPECT_EQ(test::screen_row(console, 4).substr(0, 20), "Er zijn 25 opgavens ");
}

// Tab stops lie eight columns apart, at 1, 9, 17 and so on, and a tab on a stop goes on to the
// next one. From column 80 the next stop is 81, which leaves the row full without wrapping. The
// cursor bytes stop at row 1 and at row 29 instead of scrolling.
TEST(Console, ControlBytes)
{
    struct Case {
        const char* name;
        Cursor from;
        Text bytes;
        Cursor to;
    };
    const Case cases[] = {
        {"tab at column 1", {5, 1}, "\t", {5, 9}},
        {"tab at column 9 writes at least one blank", {5, 9}, "\t", {5, 17}},
        {"tab at column 80", {5, 80}, "\t", {5, 81}},
        {"line feed", {5, 30}, "\n", {6, 1}},
        {"carriage return", {5, 30}, "\r", {6, 1}},
        {"home", {5, 30}, "\x0b", {1, 1}},
        {"bell leaves the cursor", {5, 30}, "\x07", {5, 30}},
        {"right", {5, 30}, "\x1c", {5, 31}},
        {"right wraps", {5, 80}, "\x1c", {6, 1}},
        {"right stays on the window's last row", {29, 80}, "\x1c", {29, 80}},
        {"left", {5, 30}, "\x1d", {5, 29}},
        {"left wraps", {5, 1}, "\x1d", {4, 80}},
        {"left stays on row 1", {1, 1}, "\x1d", {1, 1}},
        {"up", {5, 30}, "\x1e", {4, 30}},
        {"up stays on row 1", {1, 30}, "\x1e", {1, 30}},
        {"down", {5, 30}, "\x1f", {6, 30}},
        {"down stays on the window's last row", {29, 30}, "\x1f", {29, 30}},
    };
    for (const Case& c : cases) {
        // A new console for each case keeps a wrap or a moved cursor in one case from changing the
        // start of the next.
        Console console = graphics_console();
        move_cursor(console, static_cast<int16_t>(c.from.row), static_cast<int16_t>(c.from.column));
        print_text(console, c.bytes);
        EXPECT_EQ(cursor(console), c.to) << c.name;
    }
}

TEST(Console, TabWritesBlanksAndBellRings)
{
    Console console = graphics_console();
    print_text(console, "ab");
    draw_line(console, 0, 5, 639, 5); // a line under the text cells
    // The tab starts at column 3 and blanks columns 3 to 8, so the exclamation mark lands on
    // column 9. Pixel x 40 lies in column 6, inside the blanks; x 100 lies in column 13, which
    // nothing writes, so the line survives there.
    print_text(console, "\t!\x07");
    EXPECT_EQ(test::screen_row(console, 1).substr(0, 10), "ab      ! ");
    EXPECT_EQ(pixel_at(console.graphics, 40, 5), 0); // the tab's blanks erase their cells
    EXPECT_EQ(pixel_at(console.graphics, 100, 5), 15);
    EXPECT_EQ(console.bell_count, 1U);
}

// Row 30 lies below the window, so a form feed leaves it alone while it blanks rows 1 to 29 and
// sends the cursor home.
TEST(Console, FormFeedBlanksTheWindowButNotTheLastRow)
{
    Console console = graphics_console();
    move_cursor(console, 30, 1);
    print_text(console, "bottom");
    move_cursor(console, 3, 1);
    print_text(console, "top\x0c");
    EXPECT_EQ(test::screen_row(console, 3), std::string(80, ' '));
    EXPECT_EQ(test::screen_row(console, 30).substr(0, 6), "bottom");
    EXPECT_EQ(cursor(console), (Cursor{1, 1}));
}

// The line end on row 29 moves rows 2 to 29 up by one: the old row 1 is lost, the line just
// printed ends on row 28, row 29 becomes blank and the cursor stays on it. Row 30 takes no part.
TEST(Console, NewLineOnTheWindowsLastRowScrollsAndKeepsTheLastRow)
{
    Console console = graphics_console();
    move_cursor(console, 1, 1);
    print_text(console, "first");
    move_cursor(console, 2, 1);
    print_text(console, "second");
    move_cursor(console, 30, 1);
    print_text(console, "outside");
    move_cursor(console, 29, 1);
    print_line(console, "last");
    EXPECT_EQ(cursor(console), (Cursor{29, 1}));
    EXPECT_EQ(test::screen_row(console, 1).substr(0, 6), "second");
    EXPECT_EQ(test::screen_row(console, 28).substr(0, 4), "last");
    EXPECT_EQ(test::screen_row(console, 29), std::string(80, ' '));
    EXPECT_EQ(test::screen_row(console, 30).substr(0, 7), "outside");
    // The pixels moved with the cells: row 28 now holds "last", row 29 is black.
    EXPECT_GT(test::colour_counts(console.graphics, 0, 27 * 16, 31, 28 * 16 - 1)[15], 0);
    // Text row r covers pixel rows (r - 1) * 16 to r * 16 - 1, so row 29 is 448 to 463. All 640 *
    // 16 of its pixels must have colour 0.
    EXPECT_EQ(test::colour_counts(console.graphics, 0, 28 * 16, 639, 29 * 16 - 1)[0], 640 * 16);
}

TEST(Console, TextScreenScrollsItsOwnWindow)
{
    Console console;
    set_screen_mode(console, ScreenMode::text);
    move_cursor(console, 24, 1);
    print_line(console, "x");
    EXPECT_EQ(cursor(console), (Cursor{24, 1}));
    EXPECT_EQ(test::screen_row(console, 23).substr(0, 1), "x");
}

// Column 35 starts at x = 34 * 8 = 272 and row 12 at y = 11 * 16 = 176, so 14 blanks cover x 272
// to 383 and y 176 to 191. The line at y 180 must vanish there and remain at x 271 and 384, the
// pixels just outside.
TEST(Console, CharactersReplaceTheirWholeCell)
{
    Console console = graphics_console();
    draw_line(console, 0, 180, 639, 180);
    move_cursor(console, 12, 35);
    print_text(console, Text(14, ' '));
    EXPECT_EQ(test::colour_counts(console.graphics, 272, 176, 383, 191)[0], 112 * 16);
    EXPECT_EQ(pixel_at(console.graphics, 271, 180), 15);
    EXPECT_EQ(pixel_at(console.graphics, 384, 180), 15);
}

TEST(Console, GraphicsPixelsShowTheCellsWrittenThroughEveryPath)
{
    // Cells written in rows, one at a time by tabs, wrapped past column 80
    // and scrolled: the pixels are those of the cells, drawn one by one.
    Console console = graphics_console();
    set_colour(console, 13);
    move_cursor(console, 27, 70);
    Text text;
    for (int c = 0; c < 256; ++c) {
        if (c != 11 && c != 12) { // both send the cursor home
            text += static_cast<char>(c);
        }
    }
    print_text(console, text);
    print_line(console, "de Waddenzee\tTexel");
    // From column 1 the 95 bytes fill one row and 15 columns of the next. Right and left then
    // cancel out, and the three blocks take columns 16 to 18, so the cursor ends on column 19.
    print_text(console, Text(95, 'w') + "\x1C\x1D" + Text(3, '\xDB'));
    // The reference screen is built from the console's own cells, so the comparison finds cells
    // and pixels that have drifted apart, whatever the text. One colour serves for all cells
    // because a blank glyph has no lit pixel to show it.
    GraphicsScreen expected;
    for (int row = 1; row <= graphics_text_rows; ++row) {
        for (int column = 1; column <= text_columns; ++column) {
            const uint8_t c = console.graphics_cells[static_cast<std::size_t>((row - 1) * text_columns + column - 1)];
            draw_glyph_cell(expected, (column - 1) * 8, (row - 1) * 16, cp437_glyphs[c], 13);
        }
    }
    EXPECT_EQ(console.graphics.planes, expected.planes);
    EXPECT_EQ(test::screen_row(console, 27).substr(0, 21), "de Waddenzee    Texel"); // scrolled up to here
    EXPECT_EQ(test::screen_row(console, 28), std::string(80, 'w'));
    EXPECT_EQ(cursor(console), (Cursor{29, 19}));
}

// Colour 30 is 16 + 14: the 16 turns into the blink flag and 14 is the foreground. A cell's
// background keeps three bits, so 12 is stored as 4, while the console itself still remembers 12.
TEST(Console, TextCellsTakeTheColoursAndBlink)
{
    Console console;
    set_screen_mode(console, ScreenMode::text);
    set_colour(console, 30, 12);
    print_text(console, "A");
    const TextCell& cell = cell_at(console.text, 1, 1);
    EXPECT_EQ(cell.character, 'A');
    EXPECT_EQ(cell.foreground, 14);
    EXPECT_EQ(cell.background, 4);
    EXPECT_TRUE(cell.blink);
    set_colour(console, 2); // the background stays
    EXPECT_EQ(console.background, 12);
}

// Asking for graphics again is not a no-op: the colour returns to 15 and all four planes are
// selected again, although pixels and cursor stay.
TEST(Console, ScreenModes)
{
    Console console = graphics_console();
    draw_line(console, 0, 0, 10, 0);
    move_cursor(console, 5, 5);
    set_colour(console, 3);
    select_planes(console.graphics, 2);
    // Entering the current graphics screen keeps pixels and cursor.
    set_screen_mode(console, ScreenMode::graphics);
    EXPECT_EQ(pixel_at(console.graphics, 5, 0), 15);
    EXPECT_EQ(cursor(console), (Cursor{5, 5}));
    EXPECT_EQ(console.foreground, 15);
    EXPECT_EQ(console.graphics.plane_mask, 15);
    // Entering the text screen blanks it.
    set_screen_mode(console, ScreenMode::text);
    EXPECT_EQ(cursor(console), (Cursor{1, 1}));
    EXPECT_EQ(console.foreground, 7);
    EXPECT_EQ(screen_rows(console), 25);
}

// The values tried lie mostly just past a limit: colours end at 15 in graphics and at 31 in text,
// columns at 80, rows at 30 or 25. The graphics screen refuses a background argument, even 0.
// Foreground and cursor are read afterwards to show that a refused call left them as they were.
TEST(Console, BadArgumentsRaiseIllegalFunctionCallAndChangeNothing)
{
    Console console = graphics_console();
    move_cursor(console, 7, 7);
    EXPECT_EQ(error_number_of([&] { set_colour(console, 16); }), 5);
    EXPECT_EQ(error_number_of([&] { set_colour(console, 3, 0); }), 5);
    EXPECT_EQ(error_number_of([&] { set_colour(console, -1); }), 5);
    EXPECT_EQ(error_number_of([&] { move_cursor(console, 31, 1); }), 5);
    EXPECT_EQ(error_number_of([&] { move_cursor(console, 0, 1); }), 5);
    EXPECT_EQ(error_number_of([&] { move_cursor(console, 1, 81); }), 5);
    EXPECT_EQ(error_number_of([&] { set_screen_mode(console, ScreenMode::graphics, 1); }), 5);
    EXPECT_EQ(console.foreground, 15);
    EXPECT_EQ(cursor(console), (Cursor{7, 7}));
    move_cursor(console, 30, 80); // row R is reachable
    set_screen_mode(console, ScreenMode::text);
    EXPECT_EQ(error_number_of([&] { move_cursor(console, 26, 1); }), 5);
    EXPECT_EQ(error_number_of([&] { set_colour(console, 32); }), 5);
    EXPECT_EQ(error_number_of([&] { set_colour(console, 31, 16); }), 5);
    // The highest pair that is accepted; 0 means that no error was raised.
    EXPECT_EQ(error_number_of([&] { set_colour(console, 31, 15); }), 0);
}

} // namespace
} // namespace zarv
