// The 80 x 25 colour text screen: a character byte and an attribute per cell.
#pragma once

#include <array>
#include <cstdint>

namespace zarv {

inline constexpr int text_rows = 25;
inline constexpr int text_columns = 80;

struct TextCell {
    uint8_t character = ' ';
    uint8_t foreground = 7; // 0 to 15
    uint8_t background = 0; // 0 to 7
    bool blink = false;
};

struct TextScreen {
    std::array<TextCell, text_rows * text_columns> cells{};
};

// Row and column count from 1.
inline const TextCell& cell_at(const TextScreen& screen, int row, int column)
{
    return screen.cells[static_cast<std::size_t>((row - 1) * text_columns + column - 1)];
}

} // namespace zarv
