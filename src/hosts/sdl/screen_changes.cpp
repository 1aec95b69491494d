// Finding what changed on the screen since the window last showed it.
#include "hosts/sdl/screen_changes.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/font.h"

namespace zarv {

namespace {

// Compares the live console with a kept copy of what was last shown and yields the rectangles of
// picture pixels that differ. match comes first, since it sizes the kept picture; when it returns
// true, find_changes needs `whole`, which redraws everything and takes the console's state as the
// new baseline. Otherwise find_changes copies each difference into the baseline as it meets it, so
// the next call reports only what changed after this one.
bool same_cell(const TextCell& x, const TextCell& y)
{
    return x.character == y.character && x.foreground == y.foreground && x.background == y.background &&
           x.blink == y.blink;
}

} // namespace

// A resize neither redraws the pixels nor touches the kept planes and cells, so after true they
// are no basis for a partial comparison.
bool ShownScreen::match(const Console& console)
{
    const int height = screen_image_height(console);
    if (valid_ && mode_ == console.mode && picture_.height == height) {
        return false;
    }
    picture_.width = screen_width_px;
    picture_.height = height;
    picture_.pixels.resize(static_cast<std::size_t>(screen_width_px * height));
    mode_ = console.mode;
    valid_ = true;
    return true;
}

// Leaves valid_ and the picture's height alone, so the first match still returns true.
void ShownScreen::ready_memory()
{
    picture_.pixels.assign(static_cast<std::size_t>(screen_pixel_count), 0);
}

// Compares with the last stretch only, so rows must come from top to bottom: rows 5 and 6 of the
// same columns become one stretch, and row 8 then starts another.
void ShownScreen::add(int x0, int x1, int y0, int y1)
{
    if (!changes_.empty() && changes_.back().y1 == y0 - 1 && changes_.back().x0 == x0 && changes_.back().x1 == x1) {
        changes_.back().y1 = y1;
    } else {
        changes_.push_back({x0, x1, y0, y1});
    }
}

// The result refers to changes_, which the next call clears and refills.
const std::vector<Change>& ShownScreen::find_changes(const Console& console, bool whole)
{
    changes_.clear();
    const int height = picture_.height;
    if (whole) {
        draw_screen_part(console, picture_, 0, picture_.width - 1, 0, height - 1);
        planes_ = console.graphics.planes;
        row_writes_ = console.graphics.row_writes;
        text_ = console.text;
        changes_.push_back({0, picture_.width - 1, 0, height - 1});
        return changes_;
    }
    if (console.mode == ScreenMode::graphics) {
        // Only a row written to since can have changed, and it changed if
        // any plane's bytes of it did; it is then sent whole, which costs
        // little more than a part of it. The kept picture is brought up to
        // date a run of changed rows at a time.
        int run = -1; // the first row of the run of changed rows, if any
        // The extra pass at y == height finds nothing changed and so draws a run that reaches the
        // last row. With rows 3 and 4 changed, run is 3 and y = 5 draws rows 3 to 4.
        for (int y = 0; y <= height; ++y) {
            bool changed = false;
            if (y < height) {
                const auto index = static_cast<std::size_t>(y);
                const std::size_t row = plane_offset(0, y);
                if (console.graphics.row_writes[index] != row_writes_[index]) {
                    row_writes_[index] = console.graphics.row_writes[index];
                    // No early exit at the first difference: the row's count is already taken
                    // over, so a plane left uncopied would stay stale until the next write to that
                    // row.
                    for (std::size_t p = 0; p < 4; ++p) {
                        const uint8_t* now = console.graphics.planes[p].data() + row;
                        uint8_t* before = planes_[p].data() + row;
                        if (std::memcmp(now, before, plane_line_bytes) != 0) {
                            std::memcpy(before, now, plane_line_bytes);
                            changed = true;
                        }
                    }
                } else {
                    assert(std::memcmp(&console.graphics.planes[0][row], &planes_[0][row], plane_line_bytes) == 0 &&
                           "a write to the graphics screen counted no rows");
                }
            }
            if (changed) {
                add(0, picture_.width - 1, y, y);
                run = run < 0 ? y : run;
            } else if (run >= 0) {
                draw_screen_part(console, picture_, 0, picture_.width - 1, run, y - 1);
                run = -1;
            }
        }
    } else {
        for (int row = 1; row <= text_rows; ++row) {
            // These start values mean no difference: last stays 0 unless a cell differs.
            int first = text_columns + 1;
            int last = 0;
            for (int column = 1; column <= text_columns; ++column) {
                if (!same_cell(cell_at(console.text, row, column), cell_at(text_, row, column))) {
                    first = std::min(first, column);
                    last = column;
                }
            }
            if (last > 0) {
                for (int column = first; column <= last; ++column) {
                    text_.cells[static_cast<std::size_t>((row - 1) * text_columns + column - 1)] =
                        cell_at(console.text, row, column);
                }
                // Cells count from 1, pixels from 0, with both ends included: columns 3 to 5 give
                // 2 * glyph_width_px to 5 * glyph_width_px - 1.
                const int x0 = glyph_width_px * (first - 1);
                const int x1 = glyph_width_px * last - 1;
                draw_screen_part(console, picture_, x0, x1, glyph_height_px * (row - 1), glyph_height_px * row - 1);
                add(x0, x1, glyph_height_px * (row - 1), glyph_height_px * row - 1);
            }
        }
    }
    // The rectangle around all stretches may take in unchanged pixels, which the kept picture
    // already holds correctly. Exactly most_changes stretches still stay separate.
    if (changes_.size() > most_changes) {
        Change all = changes_.front();
        for (const Change& c : changes_) {
            all = {std::min(all.x0, c.x0), std::max(all.x1, c.x1), std::min(all.y0, c.y0), std::max(all.y1, c.y1)};
        }
        changes_.assign(1, all);
    }
    return changes_;
}

} // namespace zarv
