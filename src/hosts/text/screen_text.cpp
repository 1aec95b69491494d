// Text dumps of the screens.
#include "hosts/text/screen_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "hosts/text/cp437_unicode.h"

namespace zarv {

namespace {

// PC colour index to the ANSI colour number (0 to 7; bright colours add 60).
constexpr std::array<int, 8> ansi_hue = {0, 4, 2, 6, 1, 5, 3, 7};

// Blink is only ever switched on by the trailing 5, so each sequence begins with 0, which clears
// it from the cell before. Foreground 12 gives 90 + ansi_hue[4] = 91 and background 1 gives 40 + 4
// = 44, so a steady cell yields "0;91;44m". Backgrounds 8 and up fold onto the eight dark ones.
std::string sgr(const TextCell& cell)
{
    const int fg = (cell.foreground < 8 ? 30 : 90) + ansi_hue[cell.foreground % 8];
    const int bg = 40 + ansi_hue[cell.background % 8];
    return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + (cell.blink ? ";5m" : "m");
}

} // namespace

std::string cells_text(const Console& console)
{
    std::string out;
    const int rows = screen_rows(console);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= text_columns; ++column) {
            // Rows and columns count from 1, but graphics_cells is one flat array from 0: with 80
            // columns, row 2 column 1 is index 80.
            const uint8_t byte =
                console.mode == ScreenMode::graphics
                    ? console.graphics_cells[static_cast<std::size_t>((row - 1) * text_columns + column - 1)]
                    : cell_at(console.text, row, column).character;
            append_utf8(out, cp437_to_unicode(byte));
        }
        out += '\n';
    }
    return out;
}

std::string text_screen_dump(const TextScreen& screen, int cursor_row, bool ansi)
{
    std::vector<std::string> lines;
    for (int row = 1; row <= text_rows; ++row) {
        int last = text_columns;
        // Only the character counts, so trailing blanks go even where they have a coloured
        // background. A row of nothing but blanks ends with `last` at 0 and gives an empty line.
        while (last >= 1 && cell_at(screen, row, last).character == ' ') {
            --last;
        }
        std::string line;
        // Starts empty on every row, so the first cell shown always writes its colours; later
        // cells do so only on a change.
        std::string current;
        for (int column = 1; column <= last; ++column) {
            const TextCell& cell = cell_at(screen, row, column);
            if (ansi) {
                std::string wanted = sgr(cell);
                if (wanted != current) {
                    line += wanted;
                    current = wanted;
                }
            }
            append_utf8(line, cp437_to_unicode(cell.character));
        }
        // Resets the colours before the line end so they don't run on into what follows. A blank
        // row gets no reset, as it must stay empty to be dropped below.
        if (ansi && !current.empty()) {
            line += "\x1b[0m";
        }
        lines.push_back(line);
    }
    // Empty rows below the cursor's are dropped; the rows above it stay, so
    // that what follows on the terminal starts on the cursor's row.
    const auto keep = static_cast<std::size_t>(std::clamp(cursor_row - 1, 0, text_rows));
    // With the cursor on row 5, `keep` is 4. Dropping stops at the last row that holds text, even
    // if that is below the cursor.
    while (lines.size() > keep && lines.back().empty()) {
        lines.pop_back();
    }
    std::string out;
    for (const auto& line : lines) {
        out += line + '\n';
    }
    return out;
}

} // namespace zarv
