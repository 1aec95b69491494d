// The page's list services.
#include "page/page_lists.h"

#include <array>
#include <memory>

#include "frame/start_up.h"
#include "hosts/pictures/display_palette.h"
#include "hosts/text/cp437_unicode.h"
#include "hosts/web/page_contract.h"
#include "hosts/web/page_data.h"
#include "lists/list_file.h"
#include "maps/picture_loader.h"
#include "platform/errors.h"
#include "platform/graphics_screen.h"
#include "program/region_table.h"

namespace zarv {

namespace {

// The maps' water (sea and lakes), as the atlas draws it.
constexpr uint8_t water_colour = facts::water_colour;
// Markers whose corners are nearer than this overlap or touch.
constexpr int marker_spacing_px = facts::marker_spacing_px;

// JSON is written by appending to one text: each answer is small, and
// appending keeps the page's code small.
void add_number(std::string& out, int number)
{
    out += std::to_string(number);
}

// "name":number,
void add_field(std::string& out, const char* name, int number)
{
    // The name goes in unescaped, so it has to be plain text without quotes or backslashes. The
    // comma at the end means that another field must follow, or that the caller overwrites it.
    out += '"';
    out += name;
    out += "\":";
    add_number(out, number);
    out += ',';
}

void add_palette(std::string& out, PaletteChoice choice)
{
    // The separator is the opening bracket for the first colour and a comma from then on: colours
    // 1,2,3 and 4,5,6 give [[1,2,3],[4,5,6]]. The array is thus opened only if the palette has at
    // least one colour.
    char separator = '[';
    for (const PaletteColour& c : display_palette(choice)) {
        out += separator;
        separator = ',';
        out += '[';
        add_number(out, c.red);
        out += ',';
        add_number(out, c.green);
        out += ',';
        add_number(out, c.blue);
        out += ']';
    }
    out += ']';
}

// The marker as put_marker puts it, on a screen of colour 0: the colours it
// XORs into the 7 x 7 pixels below its corner.
void add_marker_block(std::string& out)
{
    // A machine and state of its own, so that making the sprite leaves no trace in any other
    // screen.
    auto machine = std::make_unique<Machine>();
    auto state = std::make_unique<ProgramState>();
    set_screen_mode(machine->console, ScreenMode::graphics);
    make_marker_sprite(*machine, *state);
    GraphicsScreen& screen = machine->console.graphics;
    // The screen must be all 0 before the block is put: a colour XORed with 0 stays itself, so the
    // pixels read back are the very values the marker XORs.
    fill_screen(screen, 0);
    put_block_xor(screen, 0, 0, state->marker_sprite);
    char separator = '[';
    // Row by row: pixel (x, y) is entry y * marker_size_px + x, so with a size of 7 pixel (2, 1)
    // is entry 9.
    for (int y = 0; y < marker_size_px; ++y) {
        for (int x = 0; x < marker_size_px; ++x) {
            out += separator;
            separator = ',';
            add_number(out, pixel_at(screen, x, y));
        }
    }
    out += ']';
}

// Holds the text behind the pointers that zarv_check_list and zarv_editor_facts return. A call of
// either one overwrites it, so the page has to copy an answer before asking for the next.
std::string answer;

} // namespace

std::string list_json(const OwnList& list)
{
    std::string out = "{\"question\":";
    add_json_text(out, utf8_of_cp437(list.question_line));
    out += ",\"region\":";
    add_json_text(out, list.region_key);
    out += ",\"file\":";
    add_json_text(out, utf8_of_cp437(list.file_name));
    out += ",\"places\":[";
    for (const Place& place : list.places) {
        // Right after "places":[ the last character is '[', and the first place needs no comma;
        // after that it is the ']' of the place before. A list without places gives an empty
        // array.
        out += out.back() == '[' ? "[" : ",[";
        add_json_text(out, utf8_of_cp437(place.name));
        out += ',';
        add_number(out, place.x);
        out += ',';
        add_number(out, place.y);
        out += ']';
    }
    out += "]}";
    return out;
}

} // namespace zarv

using namespace zarv;

const char* zarv_check_list(const uint8_t* bytes, int length, const char* name)
{
    std::string message;
    // The length alone bounds the bytes, so they need no closing zero, but it must not be
    // negative: the cast would turn it into an enormous size.
    const auto list = read_list_bytes(
        std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)), name, message);
    if (list) {
        answer = "{\"ok\":true,\"list\":" + list_json(*list) + "}";
    } else {
        answer = "{\"ok\":false,\"message\":";
        add_json_text(answer, message);
        answer += '}';
    }
    return answer.c_str();
}

const char* zarv_editor_facts()
{
    // The JSON grows in the shared answer itself, so nothing called from here may write to answer
    // in between.
    std::string& out = answer;
    out = "{\"regions\":[";
    for (const Region& region : region_table()) {
        const Text& label = region.map_screen_label;
        out += out.back() == '[' ? "[" : ",[";
        add_json_text(out, region.key);
        out += ',';
        // Drops the spaces that indent the label on the map screen. The label needs at least one
        // other character, or the search yields npos, which is no valid start for substr.
        add_json_text(out, utf8_of_cp437(label.substr(label.find_first_not_of(' '))));
        out += ']';
    }
    out += "],\"area\":{";
    add_field(out, "left", map_left_px);
    add_field(out, "top", map_top_px);
    add_field(out, "right", map_right_px);
    add_field(out, "bottom", map_bottom_px);
    // Overwrites the comma add_field left after "bottom", which closes the object.
    out.back() = '}';
    out += ",\"marker\":{";
    add_field(out, "size", marker_size_px);
    out += "\"xor\":";
    add_marker_block(out);
    out += "},";
    add_field(out, "water", water_colour);
    add_field(out, "spacing", marker_spacing_px);
    add_field(out, "questionMax", static_cast<int>(question_capacity));
    add_field(out, "placesMax", place_capacity);
    out += "\"palette\":";
    add_palette(out, PaletteChoice::standard);
    out += ",\"contrastPalette\":";
    add_palette(out, PaletteChoice::contrast);
    out += '}';
    return out.c_str();
}

const uint8_t* zarv_editor_map(const char* key)
{
    // Static, so the returned pointer outlives the call. The page must not free it, and the next
    // map that loads replaces its pixels.
    static std::array<uint8_t, screen_pixel_count> pixels{};
    for (const Region& region : region_table()) {
        if (region.key != key) {
            continue;
        }
        const MemoryFolder* data = page_data_folder();
        if (data == nullptr) {
            return nullptr;
        }
        auto machine = std::make_unique<Machine>();
        machine->files.memory_folder = *data;
        set_screen_mode(machine->console, ScreenMode::graphics);
        // A missing picture raises a RuntimeError; it ends here as null, so that it does not pass
        // through the C interface to the page.
        try {
            load_map_picture(*machine, region.map_picture_file);
        } catch (const RuntimeError&) {
            return nullptr;
        }
        read_pixels(machine->console.graphics, pixels);
        return pixels.data();
    }
    return nullptr;
}
