// Arbitrary bytes as a place file through load_places, and as a help file
// through text items: no crash and no write outside the place table.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "places/place_table.h"
#include "platform/errors.h"

namespace {

std::string work_directory()
{
    char pattern[] = "/tmp/zarv-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) {
        std::abort();
    }
    static std::string made = dir;
    std::atexit([] {
        std::remove((made + "/ZARVLAN1.DAT").c_str());
        rmdir(made.c_str());
    });
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string dir = work_directory();
    const std::string path = dir + "/ZARVLAN1.DAT";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    zarv::Machine machine;
    machine.files.directory = dir;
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
