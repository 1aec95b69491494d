// What the page's script asks of the program about lists of one's own: is
// a list good (read by the program's own list reader), and, for the page's
// list editor, the maps as the quiz shows them and the marker it puts on
// them. The page calls these by their C names; answers come as JSON.
#pragma once

#include <cstdint>
#include <string>

#include "places/own_list.h"

namespace zarv {

// The list as the page shows it: {"question", "region", "file",
// "places": [[name, x, y], ...]}, texts in UTF-8.
std::string list_json(const OwnList& list);

} // namespace zarv

extern "C" {

// The list in `bytes` (a list file's UTF-8), read as --list reads a file:
// {"ok": true, "list": ...} or {"ok": false, "message": "..."}. The answer
// stays valid until the next call.
const char* zarv_check_list(const uint8_t* bytes, int length, const char* name);

// The facts the editor draws and warns by: the regions, the map's area, the
// marker's XOR block, the water's colour, the least distance between two
// markers, the limits of a list and the two palettes.
const char* zarv_editor_facts();

// The map of the region with menu key `key` as the quiz loads it: 640 x 480
// palette indices, row by row; null when the key or its picture is missing.
const uint8_t* zarv_editor_map(const char* key);
}
