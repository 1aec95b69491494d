// Arbitrary bytes as a place file through load_places, and as a help file
// through text items, all in memory: no crash and no write outside the place
// table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "places/place_table.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // One machine for every input: only its file table is used, and a whole
    // machine (with its screens) per input would cost more than the reading.
    static zarv::Machine machine;
    machine.files = zarv::FileTable{};
    machine.files.memory_folder =
        zarv::MemoryFolder{{"ZARVLAN1.DAT", std::string(reinterpret_cast<const char*>(data), size)}};
    zarv::PlaceTable table;
    try {
        zarv::load_places(machine, table, "zarvlan1.dat");
    } catch (const zarv::RuntimeError&) {
    }
    if (table.place_count > zarv::place_capacity) {
        __builtin_trap();
    }
    zarv::close_all_files(machine.files);
    try {
        zarv::open_for_input(machine.files, "zarvlan1.dat", 3);
        for (int i = 0; i < 54; ++i) {
            zarv::read_text_item(machine.files, 3);
        }
    } catch (const zarv::RuntimeError&) {
    }
    return 0;
}
