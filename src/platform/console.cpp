// Writing texts on either screen: the fit rule, the column-81 state, the
// control bytes, new lines and scrolling inside the text window.
#include "platform/console.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/errors.h"
#include "platform/font.h"

namespace zarv {

namespace {

// Text row r covers pixel rows (r - 1) * cell_height_px to r * cell_height_px - 1; drawing,
// blanking and scrolling all rest on this.
constexpr int cell_height_px = glyph_height_px;

TextCell blank_cell(const Console& console)
{
    // Foregrounds 16 to 31 are colours 0 to 15 with the cell's last flag set: 20 gives 4 and true.
    // Backgrounds 8 to 15 fold onto 0 to 7.
    return TextCell{' ', static_cast<uint8_t>(console.foreground % 16), static_cast<uint8_t>(console.background % 8),
                    console.foreground >= 16};
}

std::size_t cell_index(int row, int column)
{
    // Rows and columns count from 1, cells from 0. Column 81 would give the first cell of the next
    // row, so the writers call new_line before they use it.
    return static_cast<std::size_t>((row - 1) * text_columns + column - 1);
}

// Blanks text rows [first, last] of the current screen.
void blank_rows(Console& console, int first, int last)
{
    if (console.mode == ScreenMode::graphics) {
        blank_pixel_rows(console.graphics, (first - 1) * cell_height_px, last * cell_height_px - 1);
        // The end is the first cell of the row after `last`, one past the range.
        std::fill(console.graphics_cells.begin() + static_cast<std::ptrdiff_t>(cell_index(first, 1)),
                  console.graphics_cells.begin() + static_cast<std::ptrdiff_t>(cell_index(last + 1, 1)), ' ');
    } else {
        std::fill(console.text.cells.begin() + static_cast<std::ptrdiff_t>(cell_index(first, 1)),
                  console.text.cells.begin() + static_cast<std::ptrdiff_t>(cell_index(last + 1, 1)),
                  blank_cell(console));
    }
}

// Rows 2 to R - 1 move up one row; the window's bottom row is blanked.
void scroll_window(Console& console)
{
    // The last screen row lies outside the window, so a scroll leaves it as it is.
    const int bottom = screen_rows(console) - 1;
    if (console.mode == ScreenMode::graphics) {
        move_pixel_rows_up(console.graphics, cell_height_px, bottom * cell_height_px - 1, cell_height_px);
        // Source and target overlap; a forward copy works because the target lies before the
        // source.
        std::copy(console.graphics_cells.begin() + static_cast<std::ptrdiff_t>(cell_index(2, 1)),
                  console.graphics_cells.begin() + static_cast<std::ptrdiff_t>(cell_index(bottom + 1, 1)),
                  console.graphics_cells.begin());
    } else {
        std::copy(console.text.cells.begin() + static_cast<std::ptrdiff_t>(cell_index(2, 1)),
                  console.text.cells.begin() + static_cast<std::ptrdiff_t>(cell_index(bottom + 1, 1)),
                  console.text.cells.begin());
    }
    blank_rows(console, bottom, bottom);
}

void new_line(Console& console)
{
    console.column = 1;
    const int bottom = screen_rows(console) - 1;
    // On the bottom row the text moves up and the row number stays.
    if (console.row == bottom) {
        scroll_window(console);
    } else if (console.row < bottom) {
        ++console.row;
    }
    // On the row below the window the cursor stays where it is: nothing scrolls there.
}

void put_character(Console& console, uint8_t character)
{
    // The wrap waits until another character needs it: after column 80 is written the column is
    // 81, so a text that just fills the bottom row does not scroll the window by itself.
    if (console.column > text_columns) {
        new_line(console);
    }
    const std::size_t index = cell_index(console.row, console.column);
    if (console.mode == ScreenMode::graphics) {
        draw_glyph_cell(console.graphics, (console.column - 1) * glyph_width_px, (console.row - 1) * cell_height_px,
                        cp437_glyphs[character], static_cast<uint8_t>(console.foreground));
        console.graphics_cells[index] = character;
    } else {
        // The blank cell supplies the current colours; only the character is replaced.
        TextCell cell = blank_cell(console);
        cell.character = character;
        console.text.cells[index] = cell;
    }
    ++console.column;
}

// Whether write_byte puts the byte into a cell rather than acting on it.
bool is_cell_byte(uint8_t byte)
{
    // These are the bytes write_byte has a case for, and the two lists must agree: a byte refused
    // here without a case there would be dropped.
    switch (byte) {
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 28:
    case 29:
    case 30:
    case 31: return false;
    default: return true;
    }
}

void write_byte(Console& console, uint8_t byte)
{
    if (is_cell_byte(byte)) {
        put_character(console, byte);
        return;
    }
    const int rows = screen_rows(console);
    switch (byte) {
    case 7: ++console.bell_count; break;
    // At least one space is written, then more until the column is 9, 17 and so on up to 81: from
    // column 8 one space, from column 9 eight.
    case 9: do { put_character(console, ' ');
        } while ((console.column - 1) % 8 != 0);
        break;
    case 10:
    case 13: new_line(console); break;
    case 11:
        console.row = 1;
        console.column = 1;
        break;
    case 12:
        // Unlike clear_screen, this leaves the last screen row alone.
        blank_rows(console, 1, rows - 1);
        console.row = 1;
        console.column = 1;
        break;
    case 28:
        // From column 80, or 81 with a wrap pending, the cursor goes to the start of the next row,
        // unless that would leave the window; then it rests at column 80.
        if (console.column >= text_columns) {
            if (console.row <= rows - 2) {
                ++console.row;
                console.column = 1;
            } else {
                console.column = text_columns;
            }
        } else {
            ++console.column;
        }
        break;
    case 29:
        // A pending wrap is taken back to column 80 first. From column 1 the cursor goes to the
        // end of the row above, except on row 1 and on the row below the window.
        if (console.column > text_columns) {
            console.column = text_columns;
        } else if (console.column > 1) {
            --console.column;
        } else if (console.row >= 2 && console.row <= rows - 1) {
            --console.row;
            console.column = text_columns;
        }
        break;
    case 30:
        if (console.row >= 2 && console.row <= rows - 1) {
            --console.row;
        }
        break;
    case 31:
        // The cursor stops at the window's bottom row; moving down never scrolls.
        if (console.row <= rows - 2) {
            ++console.row;
        }
        break;
    default: break;
    }
}

// Puts the cell bytes at the start of `bytes` that fit on the cursor's row,
// as put_character does one by one, and says how many it took: on the
// graphics screen a row of cells is drawn together.
std::size_t put_graphics_characters(Console& console, std::span<const uint8_t> bytes)
{
    if (console.column > text_columns) {
        new_line(console);
    }
    // At column 78 there is room for 3 cells: 78, 79 and 80. The room is at least 1 after the wrap
    // above, and print_item calls only with a cell byte in front, so the count is never 0 and its
    // loop moves on.
    const auto room = static_cast<std::size_t>(text_columns + 1 - console.column);
    std::size_t count = 0;
    while (count < bytes.size() && count < room && is_cell_byte(bytes[count])) {
        ++count;
    }
    const std::span<const uint8_t> cells = bytes.first(count);
    draw_glyph_cells(console.graphics, (console.column - 1) * glyph_width_px, (console.row - 1) * cell_height_px, cells,
                     cp437_glyphs, static_cast<uint8_t>(console.foreground));
    std::copy(cells.begin(), cells.end(),
              console.graphics_cells.begin() + static_cast<std::ptrdiff_t>(cell_index(console.row, console.column)));
    // A full row leaves the column at 81, the same pending wrap that put_character leaves.
    console.column = static_cast<int16_t>(console.column + static_cast<int>(count));
    return count;
}

void print_item(Console& console, const Text& item)
{
    const auto length = static_cast<long>(item.size());
    // An item that does not fit on the rest of the row starts a new one: at column 70 a length of
    // 11 still fits, 12 does not. At column 1 a new line would gain nothing, so a longer item just
    // wraps. Control bytes count towards the length too.
    if (length > 81 - console.column && console.column > 1) {
        new_line(console);
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(item.data()), item.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (console.mode == ScreenMode::graphics && is_cell_byte(bytes[at])) {
            at += put_graphics_characters(console, bytes.subspan(at));
        } else {
            write_byte(console, bytes[at]);
            ++at;
        }
    }
}

} // namespace

int16_t screen_rows(const Console& console)
{
    return console.mode == ScreenMode::graphics ? graphics_text_rows : text_rows;
}

void set_screen_mode(Console& console, ScreenMode mode, int16_t page)
{
    // The page is tested before anything changes; text mode takes no notice of it.
    if (mode == ScreenMode::graphics && page != 0) {
        raise_error(ErrorCode::illegal_function_call);
    }
    // Asking for the mode already set keeps the picture and the cursor; only the colours and the
    // plane mask are reset.
    if (mode != console.mode) {
        console.mode = mode;
        ++console.screen_switches;
        if (mode == ScreenMode::graphics) {
            fill_screen(console.graphics, 0);
            console.graphics_cells.fill(' ');
        } else {
            console.text.cells.fill(TextCell{});
        }
        console.row = 1;
        console.column = 1;
    }
    console.foreground = mode == ScreenMode::graphics ? 15 : 7;
    console.background = 0;
    console.graphics.plane_mask = 15;
}

void clear_screen(Console& console)
{
    // All rows are blanked, the one below the window included.
    blank_rows(console, 1, screen_rows(console));
    console.row = 1;
    console.column = 1;
}

void set_colour(Console& console, int16_t foreground)
{
    const int16_t highest = console.mode == ScreenMode::graphics ? 15 : 31;
    if (foreground < 0 || foreground > highest) {
        raise_error(ErrorCode::illegal_function_call);
    }
    console.foreground = foreground;
}

void set_colour(Console& console, int16_t foreground, int16_t background)
{
    // The form with a background is for the text screen only. Both values are tested before either
    // is stored, so a refused call leaves the colours as they were.
    if (console.mode == ScreenMode::graphics || foreground < 0 || foreground > 31 || background < 0 ||
        background > 15) {
        raise_error(ErrorCode::illegal_function_call);
    }
    console.foreground = foreground;
    console.background = background;
}

void move_cursor(Console& console, int16_t row, int16_t column)
{
    // The row below the window is allowed here, column 81 is not: that state comes only from
    // writing.
    if (row < 1 || row > screen_rows(console) || column < 1 || column > text_columns) {
        raise_error(ErrorCode::illegal_function_call);
    }
    console.row = row;
    console.column = column;
}

void print_text(Console& console, const Text& text)
{
    print_item(console, text);
}

void print_line(Console& console, const Text& text)
{
    print_item(console, text);
    // A text that ends in column 80 gets one new line, not two, since its own wrap is still
    // pending.
    new_line(console);
}

void print_line_at(Console& console, int16_t row, int16_t column, const Text& text)
{
    move_cursor(console, row, column);
    print_line(console, text);
}

Text number_text(int16_t value)
{
    Text text(1, value < 0 ? '-' : ' ');
    // The value is widened first because 32768, the size of -32768, does not fit in 16 bits. 42
    // gives " 42 " and -7 gives "-7 ".
    text += std::to_string(std::abs(static_cast<int>(value)));
    text += ' ';
    return text;
}

void print_number(Console& console, int16_t value)
{
    // The sign's place and the space behind count towards the fit, so 42 needs four columns.
    print_item(console, number_text(value));
}

void draw_line(Console& console, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    draw_line(console.graphics, x1, y1, x2, y2, static_cast<uint8_t>(console.foreground));
}

void draw_circle(Console& console, int16_t cx, int16_t cy, double radius)
{
    draw_circle(console.graphics, cx, cy, radius, static_cast<uint8_t>(console.foreground));
}

} // namespace zarv
