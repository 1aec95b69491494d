// Reading the atlas's per-pixel country record.
#include "places/atlas_record.h"

#include <algorithm>
#include <charconv>

#include "places/json_value.h"
#include "platform/files.h"

namespace zarv {

namespace {

constexpr std::size_t atlas_size_limit_bytes = 16 << 20;

bool same_name(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool whole_number(std::string_view text, unsigned& out)
{
    return !text.empty() &&
           std::from_chars(text.data(), text.data() + text.size(), out).ptr == text.data() + text.size();
}

// One row "number*count number ..." appended to `out`; false when it is not
// of that form or does not hold exactly `width` pixels.
bool unpack_row(std::string_view row, std::size_t width, std::vector<uint16_t>& out)
{
    std::size_t filled = 0;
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
        if (!whole_number(run.substr(0, star), number) || number > 65535 ||
            (star != std::string_view::npos && !whole_number(run.substr(star + 1), count)) || count > width - filled) {
            return false;
        }
        out.insert(out.end(), count, static_cast<uint16_t>(number));
        filled += count;
    }
    return filled == width;
}

std::optional<int> integer_member(const JsonValue& object, const std::string& key, int low, int high)
{
    const JsonValue* value = object.member(key);
    if (value == nullptr || value->kind != JsonValue::Kind::number || value->number < low || value->number > high ||
        value->number != static_cast<int>(value->number)) {
        return std::nullopt;
    }
    return static_cast<int>(value->number);
}

bool asks(const JsonValue& map, const Text& place_file)
{
    const JsonValue* files = map.member("place_files");
    if (files == nullptr || files->kind != JsonValue::Kind::object) {
        return false;
    }
    return std::any_of(files->object.begin(), files->object.end(),
                       [&](const JsonMember& entry) { return same_name(entry.name, place_file); });
}

std::optional<CountryGrid> grid_of(const JsonValue& map)
{
    const JsonValue* area = map.member("map_area_px");
    const JsonValue* rows = map.member("id_grid");
    const JsonValue* ids = map.member("country_ids");
    if (area == nullptr || rows == nullptr || rows->kind != JsonValue::Kind::list || ids == nullptr ||
        ids->kind != JsonValue::Kind::object) {
        return std::nullopt;
    }
    const auto left = integer_member(*area, "left", 0, screen_width_px - 1);
    const auto right = integer_member(*area, "right", 0, screen_width_px - 1);
    const auto top = integer_member(*area, "top", 0, screen_height_px - 1);
    const auto bottom = integer_member(*area, "bottom", 0, screen_height_px - 1);
    if (!left || !right || !top || !bottom || *right < *left || *bottom < *top ||
        rows->list.size() != static_cast<std::size_t>(*bottom - *top + 1)) {
        return std::nullopt;
    }
    CountryGrid grid;
    grid.left_px = static_cast<int16_t>(*left);
    grid.top_px = static_cast<int16_t>(*top);
    grid.width_px = static_cast<int16_t>(*right - *left + 1);
    grid.height_px = static_cast<int16_t>(*bottom - *top + 1);
    const auto width = static_cast<std::size_t>(grid.width_px);
    grid.countries.reserve(width * static_cast<std::size_t>(grid.height_px));
    for (const JsonValue& row : rows->list) {
        if (row.kind != JsonValue::Kind::text || !unpack_row(row.text, width, grid.countries)) {
            return std::nullopt;
        }
    }
    // Spots are named by country code; the grid numbers the countries.
    if (const JsonValue* spots = map.member("spots"); spots != nullptr && spots->kind == JsonValue::Kind::object) {
        for (const auto& [number, code] : ids->object) {
            unsigned country = 0;
            const JsonValue* spot = code.kind == JsonValue::Kind::text ? spots->member(code.text) : nullptr;
            if (spot == nullptr || !whole_number(number, country) || country > 65535 ||
                spot->kind != JsonValue::Kind::list || spot->list.size() != 2 ||
                spot->list[0].kind != JsonValue::Kind::number || spot->list[1].kind != JsonValue::Kind::number) {
                continue;
            }
            const double x = spot->list[0].number;
            const double y = spot->list[1].number;
            if (x >= 0 && x < screen_width_px && y >= 0 && y < screen_height_px) {
                grid.spots.push_back(
                    {static_cast<uint16_t>(country), static_cast<int16_t>(x), static_cast<int16_t>(y)});
            }
        }
    }
    return grid;
}

} // namespace

std::optional<CountryGrid> read_country_grid(std::string_view atlas_json, const Text& place_file)
{
    const auto atlas = parse_json_value(atlas_json);
    const JsonValue* maps = atlas ? atlas->member("maps") : nullptr;
    if (maps == nullptr || maps->kind != JsonValue::Kind::list) {
        return std::nullopt;
    }
    for (const JsonValue& map : maps->list) {
        if (asks(map, place_file)) {
            return grid_of(map);
        }
    }
    return std::nullopt;
}

std::optional<CountryGrid> load_country_grid(Machine& machine, const Text& place_file)
{
    if (!file_exists(machine.files, atlas_file_name)) {
        return std::nullopt;
    }
    const auto source = open_file(machine.files, atlas_file_name);
    std::string text;
    uint8_t buffer[65536];
    for (std::size_t got = source->read(buffer); got > 0; got = source->read(buffer)) {
        // A manifest is half a megabyte; a file far larger is none.
        if (text.size() > atlas_size_limit_bytes) {
            return std::nullopt;
        }
        text.append(reinterpret_cast<const char*>(buffer), got);
    }
    return read_country_grid(text, place_file);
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
