// Unpacking the atlas's per-pixel country record.
#include "places/atlas_record.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace zarv {

namespace {

bool same_name(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// One row "number*count number ..." appended to `out`; false when it is not
// of that form or does not hold exactly `width` pixels.
bool unpack_row(std::string_view row, int width, std::vector<uint16_t>& out)
{
    const std::size_t start = out.size();
    std::size_t at = 0;
    while (at < row.size()) {
        if (row[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(row.find(' ', at), row.size());
        const std::string_view run = row.substr(at, end - at);
        at = end;
        const std::size_t star = run.find('*');
        unsigned number = 0;
        unsigned count = 1;
        const std::string_view number_text = run.substr(0, star);
        if (std::from_chars(number_text.data(), number_text.data() + number_text.size(), number).ptr !=
                number_text.data() + number_text.size() ||
            number_text.empty() || number > 65535) {
            return false;
        }
        if (star != std::string_view::npos) {
            const std::string_view count_text = run.substr(star + 1);
            if (count_text.empty() ||
                std::from_chars(count_text.data(), count_text.data() + count_text.size(), count).ptr !=
                    count_text.data() + count_text.size()) {
                return false;
            }
        }
        if (out.size() - start + count > static_cast<std::size_t>(width)) {
            return false;
        }
        out.insert(out.end(), count, static_cast<uint16_t>(number));
    }
    return out.size() - start == static_cast<std::size_t>(width);
}

} // namespace

std::optional<CountryGrid> country_grid_of_place_file(const Text& place_file)
{
    for (const AtlasMapRecord& map : atlas_maps()) {
        bool asks = false;
        for (const char* name : map.place_files) {
            asks = asks || same_name(name, place_file);
        }
        if (!asks || map.rows.size() != static_cast<std::size_t>(map.height_px)) {
            continue;
        }
        CountryGrid grid;
        grid.left_px = map.left_px;
        grid.top_px = map.top_px;
        grid.width_px = map.width_px;
        grid.height_px = map.height_px;
        grid.countries.reserve(static_cast<std::size_t>(map.width_px) * static_cast<std::size_t>(map.height_px));
        for (const char* row : map.rows) {
            if (!unpack_row(row, map.width_px, grid.countries)) {
                return std::nullopt;
            }
        }
        grid.spots.assign(map.spots.begin(), map.spots.end());
        return grid;
    }
    return std::nullopt;
}

uint16_t country_at(const CountryGrid& grid, int x_px, int y_px)
{
    const int column = x_px - grid.left_px;
    const int row = y_px - grid.top_px;
    if (column < 0 || column >= grid.width_px || row < 0 || row >= grid.height_px) {
        return 0;
    }
    return grid.countries[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width_px) +
                          static_cast<std::size_t>(column)];
}

} // namespace zarv
