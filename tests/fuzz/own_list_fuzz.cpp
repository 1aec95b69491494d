// Arbitrary bytes as a teacher's list, through the same path as --list and
// the page: UTF-8 to code page 437, then the list reader. No crash, and a
// list that is accepted always fits the quiz: 1 to 120 places with at least
// three names, every marker on the map, a question that fits its row.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "lists/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string message;
    const auto list = zarv::read_list_bytes(std::string(reinterpret_cast<const char*>(data), size), "f.txt", message);
    if (!list) {
        if (message.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    std::set<zarv::Text> names;
    for (const zarv::Place& place : list->places) {
        names.insert(place.name);
        if (place.x < zarv::map_left_px || place.x > zarv::marker_x_max || place.y < zarv::map_top_px ||
            place.y > zarv::marker_y_max || place.name.empty()) {
            __builtin_trap();
        }
    }
    if (list->places.size() > zarv::place_capacity || names.size() < 3 || list->question_line.empty() ||
        list->question_line.size() > zarv::question_capacity || list->region_key.size() != 1 ||
        list->region_key[0] < '1' || list->region_key[0] > '6') {
        __builtin_trap();
    }
    return 0;
}
