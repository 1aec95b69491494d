// The console: which screen is current, the text cursor and colours, and the
// writing of texts and numbers with the PC's control bytes, line breaks and
// scrolling. Lines and circles drawn through it take the foreground colour.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics_screen.h"
#include "platform/text.h"
#include "platform/text_screen.h"

namespace zarv {

enum class ScreenMode : uint8_t { text, graphics };

inline constexpr int graphics_text_rows = 30;

struct Console {
    ScreenMode mode = ScreenMode::text;
    GraphicsScreen graphics;
    TextScreen text;
    // The character last written into each text cell of the graphics screen
    // since it was last cleared, a blank where none: what a test reads back.
    std::array<uint8_t, graphics_text_rows * text_columns> graphics_cells{};
    int16_t row = 1;
    int16_t column = 1; // 81: the row is full
    int16_t foreground = 7;
    int16_t background = 0;
    uint32_t bell_count = 0;
    uint32_t screen_switches = 0; // counts entries to another screen, for hosts

    Console() { graphics_cells.fill(' '); }
};

// 30 on the graphics screen, 25 on the text screen.
int16_t screen_rows(const Console& console);

// Entering another screen blanks it and homes the cursor; entering the current
// one keeps its contents. Either way the colours and plane selection take the
// screen's defaults. Raises 5 for a graphics page other than 0.
void set_screen_mode(Console& console, ScreenMode mode, int16_t page = 0);

void clear_screen(Console& console);

// Graphics screen: foreground 0 to 15. Text screen: foreground 0 to 31 (16 and
// up blink) and optionally background 0 to 15. Raises 5 otherwise.
void set_colour(Console& console, int16_t foreground);
void set_colour(Console& console, int16_t foreground, int16_t background);

// Row 1 to the screen's last row, column 1 to 80; raises 5 otherwise.
void move_cursor(Console& console, int16_t row, int16_t column);

void print_text(Console& console, const Text& text);
void print_line(Console& console, const Text& text);
// move_cursor, then print_line: how the program writes nearly every line.
void print_line_at(Console& console, int16_t row, int16_t column, const Text& text);
// A blank or minus sign, the digits, one trailing blank.
void print_number(Console& console, int16_t value);
Text number_text(int16_t value);

// Lines and circles in the foreground colour.
void draw_line(Console& console, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void draw_circle(Console& console, int16_t cx, int16_t cy, double radius);

} // namespace zarv
