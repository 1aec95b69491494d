// The page's list services.
#include "page_lists.h"

#include <array>
#include <cstdio>
#include <memory>

#include "frame/start_up.h"
#include "hosts/common/cp437_unicode.h"
#include "hosts/common/display_palette.h"
#include "list_file.h"
#include "maps/picture_loader.h"
#include "platform/errors.h"
#include "platform/graphics_screen.h"
#include "program/region_table.h"

namespace zarv {

namespace {

// The maps' water (sea and lakes), as the atlas draws it.
constexpr uint8_t water_colour = 1;
// Markers whose corners are nearer than this overlap or touch.
constexpr int marker_spacing_px = marker_size_px + 1;

std::string json_text(const std::string& utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        // Where char is signed, a byte such as 0xC3 is negative and would count as below 0x20; the
        // unsigned value keeps it out of the control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // An escape takes six characters and the closing zero, so 8 bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_palette(PaletteChoice choice)
{
    std::string out = "[";
    for (const PaletteColour& c : display_palette(choice)) {
        // A size above 1 means that a colour already follows the opening bracket and a comma is
        // due. An empty palette would still give a valid [].
        out += (out.size() > 1 ? ",[" : "[") + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
               std::to_string(c.blue) + "]";
    }
    return out + "]";
}

// Only leading spaces go; those inside or after the name stay. The label must hold some other
// character, since npos is no valid start for substr.
std::string trimmed_label(const Text& label)
{
    return utf8_of_cp437(label.substr(label.find_first_not_of(' ')));
}

// The marker as put_marker puts it, on a screen of colour 0: the colours it
// XORs into the 7 x 7 pixels below its corner.
std::string json_marker_block()
{
    auto machine = std::make_unique<Machine>();
    auto state = std::make_unique<ProgramState>();
    set_screen_mode(machine->console, ScreenMode::graphics);
    make_marker_sprite(*machine, *state);
    GraphicsScreen& screen = machine->console.graphics;
    // Clears whatever is on the screen once the sprite is made. On colour 0 the XOR leaves the
    // sprite's own values, which are what is read back below.
    fill_screen(screen, 0);
    put_block_xor(screen, 0, 0, state->marker_sprite);
    std::string out = "[";
    // The outer loop is y, so the numbers run row by row from the top left corner, marker_size_px
    // to a row.
    for (int y = 0; y < marker_size_px; ++y) {
        for (int x = 0; x < marker_size_px; ++x) {
            out += (out.size() > 1 ? "," : "") + std::to_string(pixel_at(screen, x, y));
        }
    }
    return out + "]";
}

// Keeps the last answer alive after the function returns, since the page gets only a pointer into
// it. zarv_check_list and zarv_editor_facts share it, so each call ends the life of the answer
// before, whichever of the two gave it.
std::string answer;

} // namespace

// Question, file name and place names are held in CP437 and are turned into UTF-8 before the
// escaping, because json_text passes bytes from 0x80 on as they are. The region key goes in
// without conversion.
std::string list_json(const OwnList& list)
{
    std::string places;
    for (const Place& place : list.places) {
        places += (places.empty() ? "[" : ",[") + json_text(utf8_of_cp437(place.name)) + "," + std::to_string(place.x) +
                  "," + std::to_string(place.y) + "]";
    }
    return "{\"question\":" + json_text(utf8_of_cp437(list.question_line)) +
           ",\"region\":" + json_text(list.region_key) + ",\"file\":" + json_text(utf8_of_cp437(list.file_name)) +
           ",\"places\":[" + places + "]}";
}

} // namespace zarv

using namespace zarv;

const char* zarv_check_list(const uint8_t* bytes, int length, const char* name)
{
    std::string message;
    // The bytes are copied by length and need no closing zero; a negative length would become an
    // enormous size in the cast. The message counts only when no list comes back.
    const auto list = read_list_bytes(
        std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)), name, message);
    answer = list ? "{\"ok\":true,\"list\":" + list_json(*list) + "}"
                  : "{\"ok\":false,\"message\":" + json_text(message) + "}";
    return answer.c_str();
}

const char* zarv_editor_facts()
{
    std::string regions;
    for (const Region& region : region_table()) {
        regions += (regions.empty() ? "[" : ",[") + json_text(region.key) + "," +
                   json_text(trimmed_label(region.map_screen_label)) + "]";
    }
    // The whole text is put together before it is assigned, so the helpers run while answer still
    // holds the previous text. The capacities are sent along so that the editor works with the
    // same limits as the program.
    answer = "{\"regions\":[" + regions + "]" + ",\"area\":{\"left\":" + std::to_string(map_left_px) +
             ",\"top\":" + std::to_string(map_top_px) + ",\"right\":" + std::to_string(map_right_px) +
             ",\"bottom\":" + std::to_string(map_bottom_px) + "}" +
             ",\"marker\":{\"size\":" + std::to_string(marker_size_px) + ",\"xor\":" + json_marker_block() + "}" +
             ",\"water\":" + std::to_string(water_colour) + ",\"spacing\":" + std::to_string(marker_spacing_px) +
             ",\"questionMax\":" + std::to_string(question_capacity) +
             ",\"placesMax\":" + std::to_string(place_capacity) +
             ",\"palette\":" + json_palette(PaletteChoice::standard) +
             ",\"contrastPalette\":" + json_palette(PaletteChoice::contrast) + "}";
    return answer.c_str();
}

const uint8_t* zarv_editor_map(const char* key)
{
    // One buffer for all calls: the pointer stays valid, but the next map that loads overwrites
    // the pixels, so the page has to copy a map it wants to keep.
    static std::array<uint8_t, screen_pixel_count> pixels{};
    for (const Region& region : region_table()) {
        if (region.key != key) {
            continue;
        }
        auto machine = std::make_unique<Machine>();
        // load_map_picture reads from the machine's current directory, so this has to be set
        // before the load.
        machine->files.directory = "/data";
        set_screen_mode(machine->console, ScreenMode::graphics);
        // The error for a missing file is turned into null here and does not reach the page. The
        // buffer is filled only after a complete load, so a failure leaves the previous map in it.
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
