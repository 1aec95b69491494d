// Reading the atlas's per-pixel country record.
#include "places/atlas_record.h"

#include <algorithm>
#include <charconv>

#include "places/json_scan.h"
#include "platform/files.h"

namespace zarv {

namespace {

#ifndef ZARV_NO_ATLAS_RECORD
// Turns one map's record in the atlas manifest into a grid that names the country under a screen
// pixel. Loading collects the file's text and hands it to the reader, which walks the JSON once
// and gathers each map into a MapRecord. Only after a map's closing brace is it known whether that
// map asks the wanted place file, because members come in any order. The first map that does is
// checked and unpacked by grid_of, and country_at later looks pixels up in the result. The limit
// below is 16 MiB.
constexpr std::size_t atlas_size_limit_bytes = 16 << 20;
#endif

// The lengths are compared first because std::equal is given no end for `b` and would otherwise
// read past a shorter one.
bool same_name(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// from_chars takes no sign and no leading blank for an unsigned number, and it must stop exactly
// at the end, so "12a" is refused. The test for empty text is needed because there the stop and
// the end are the same place.
bool whole_number(std::string_view text, unsigned& out)
{
    return !text.empty() &&
           std::from_chars(text.data(), text.data() + text.size(), out).ptr == text.data() + text.size();
}

// One row "number*count number ..." appended to `out`; false when it is not
// of that form or does not hold exactly `width` pixels.
bool unpack_row(std::string_view row, std::size_t width, std::vector<uint16_t>& out)
{
    // Stays at or below `width` throughout, so `width - filled` further down cannot wrap around.
    // With width 5, the row "0*3 7 12" fills 3, then 4, then 5 pixels and gives 0 0 0 7 12.
    std::size_t filled = 0;
    std::size_t at = 0;
    while (at < row.size()) {
        if (row[at] == ' ') {
            ++at;
            continue;
        }
        // The last run has no space after it; min turns the "not found" value into the row's end.
        const std::size_t end = std::min(row.find(' ', at), row.size());
        const std::string_view run = row.substr(at, end - at);
        at = end;
        const std::size_t star = run.find('*');
        unsigned number = 0;
        unsigned count = 1;
        // Without a star, substr(0, npos) is the whole run and the count stays 1. The count is
        // held against the room left before anything is inserted, so a huge count cannot blow up
        // the vector.
        if (!whole_number(run.substr(0, star), number) || number > 65535 ||
            (star != std::string_view::npos && !whole_number(run.substr(star + 1), count)) || count > width - filled) {
            return false;
        }
        out.insert(out.end(), count, static_cast<uint16_t>(number));
        filled += count;
    }
    // A short row is refused too, since one missing pixel would shift each row after it. On
    // failure `out` may keep part of the row; grid_of then drops the whole grid.
    return filled == width;
}

// What one map of the manifest says, as read; members come in any order.
struct MapRecord {
    bool asks = false;
    // -1 marks a side that was not given; grid_of refuses a map that still has one.
    long left = -1, top = -1, right = -1, bottom = -1;
    std::vector<std::pair<unsigned, std::string>> ids; // number, code
    std::vector<std::string> rows;
    std::vector<std::pair<std::string, std::pair<long, long>>> spots; // code, centre
};

bool read_area(JsonScan& scan, MapRecord& map)
{
    return scan_object(scan, [&](const std::string& name, JsonScan& s) {
        // Picks the field to fill by member name; a name that is none of the four sides is skipped
        // without failing the map.
        long* side = name == "left"     ? &map.left
                     : name == "top"    ? &map.top
                     : name == "right"  ? &map.right
                     : name == "bottom" ? &map.bottom
                                        : nullptr;
        return side != nullptr ? s.whole_number(*side) : s.skip_value(2);
    });
}

bool read_map(JsonScan& scan, const Text& place_file, MapRecord& map)
{
    return scan_object(scan, [&](const std::string& name, JsonScan& s) {
        if (name == "place_files") {
            return scan_object(s, [&](const std::string& file, JsonScan& v) {
                // The file names are the keys of this object; their values do not matter here. One
                // match is enough, and later names cannot undo it.
                map.asks = map.asks || same_name(file, place_file);
                return v.skip_value(3);
            });
        }
        if (name == "map_area_px") {
            return read_area(s, map);
        }
        if (name == "country_ids") {
            return scan_object(s, [&](const std::string& number, JsonScan& v) {
                std::string code;
                unsigned id = 0;
                if (!v.string(code)) {
                    return false;
                }
                // The country number is the member's name, so it arrives as text. An entry such as
                // "70000" is left out and the walk goes on, whereas a code that is not a string
                // fails the whole read.
                if (whole_number(number, id) && id <= 65535) {
                    map.ids.emplace_back(id, code);
                }
                return true;
            });
        }
        if (name == "id_grid") {
            // The row is added empty and then filled in place. Rows are unpacked later, because
            // the map's width may not have been read yet.
            return scan_list(s, [&](JsonScan& v) { return v.string(map.rows.emplace_back()); });
        }
        if (name == "spots") {
            return scan_object(s, [&](const std::string& code, JsonScan& v) {
                long xy[2] = {-1, -1};
                int n = 0;
                // A third item, or one that is not a whole number, fails the whole read. A list of
                // none or one passes, but the test of `n` below leaves that spot out.
                const bool read = scan_list(v, [&](JsonScan& w) { return n < 2 && w.whole_number(xy[n++]); });
                if (read && n == 2) {
                    map.spots.push_back({code, {xy[0], xy[1]}});
                }
                return read;
            });
        }
        return s.skip_value(2);
    });
}

std::optional<CountryGrid> grid_of(const MapRecord& map)
{
    // The sides are inclusive, so left 10 and right 12 make a width of 3. The order matters:
    // bottom is known to be no less than top before the row count is cast to an unsigned type.
    if (map.left < 0 || map.top < 0 || map.right >= screen_width_px || map.bottom >= screen_height_px ||
        map.right < map.left || map.bottom < map.top ||
        map.rows.size() != static_cast<std::size_t>(map.bottom - map.top + 1)) {
        return std::nullopt;
    }
    CountryGrid grid;
    grid.left_px = static_cast<int16_t>(map.left);
    grid.top_px = static_cast<int16_t>(map.top);
    grid.width_px = static_cast<int16_t>(map.right - map.left + 1);
    grid.height_px = static_cast<int16_t>(map.bottom - map.top + 1);
    const auto width = static_cast<std::size_t>(grid.width_px);
    grid.countries.reserve(width * static_cast<std::size_t>(grid.height_px));
    for (const std::string& row : map.rows) {
        if (!unpack_row(row, width, grid.countries)) {
            return std::nullopt;
        }
    }
    // Spots are named by country code; the grid numbers the countries.
    for (const auto& [code, centre] : map.spots) {
        // The search does not stop at the first match: a code listed under two numbers gives two
        // spots, and a code without a number gives none. Centres off the screen are passed over
        // without failing the grid.
        for (const auto& [id, id_code] : map.ids) {
            if (id_code == code && centre.first >= 0 && centre.first < screen_width_px && centre.second >= 0 &&
                centre.second < screen_height_px) {
                grid.spots.push_back({static_cast<uint16_t>(id), static_cast<int16_t>(centre.first),
                                      static_cast<int16_t>(centre.second)});
            }
        }
    }
    return grid;
}

} // namespace

std::optional<CountryGrid> read_country_grid(std::string_view atlas_json, const Text& place_file)
{
    JsonScan scan{atlas_json};
    std::optional<CountryGrid> grid;
    // Kept apart from `grid`, which is also empty when the first matching map has an incomplete
    // record. Later maps are then not tried in its place.
    bool found = false;
    const bool read = scan_object(scan, [&](const std::string& name, JsonScan& s) {
        if (name != "maps") {
            return s.skip_value(1);
        }
        return scan_list(s, [&](JsonScan& m) {
            // A fresh record for each map, so rows and sides of one cannot leak into the next.
            MapRecord map;
            if (!read_map(m, place_file, map)) {
                return false;
            }
            if (map.asks && !found) {
                found = true;
                grid = grid_of(map);
            }
            return true;
        });
    });
    scan.skip_blanks();
    // The maps after the match are still walked, so a fault further on, or text after the closing
    // brace, gives nothing even when a grid was found.
    return read && scan.at == atlas_json.size() ? grid : std::nullopt;
}

std::optional<CountryGrid> load_country_grid(Machine& machine, const Text& place_file)
{
#ifdef ZARV_NO_ATLAS_RECORD
    // The page's code has a budget this reading does not fit yet: there, a
    // country is judged by its marker, as a city is.
    (void)machine;
    (void)place_file;
    return std::nullopt;
#else
    if (!file_exists(machine.files, atlas_file_name)) {
        return std::nullopt;
    }
    const auto source = open_file(machine.files, atlas_file_name);
    std::string text;
    uint8_t buffer[65536];
    // A read of 0 bytes ends the loop. The size is tested before each append, so the text grows at
    // most one 64 KiB buffer past the limit.
    for (std::size_t got = source->read(buffer); got > 0; got = source->read(buffer)) {
        // A manifest is half a megabyte; a file far larger is none.
        if (text.size() > atlas_size_limit_bytes) {
            return std::nullopt;
        }
        text.append(reinterpret_cast<const char*>(buffer), got);
    }
    // The grid owns its numbers and keeps no view into `text`, which ends with this call.
    return read_country_grid(text, place_file);
#endif
}

uint16_t country_at(const CountryGrid& grid, int x_px, int y_px)
{
    // With left 10, top 20 and width 3, the pixel (11, 21) is column 1, row 1 and so index 4. The
    // lookup relies on `countries` holding width times height entries, as grid_of makes sure.
    const int column = x_px - grid.left_px;
    const int row = y_px - grid.top_px;
    if (column < 0 || column >= grid.width_px || row < 0 || row >= grid.height_px) {
        return 0;
    }
    return grid.countries[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width_px) +
                          static_cast<std::size_t>(column)];
}

} // namespace zarv
