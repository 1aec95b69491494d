// Loading a place file.
#include "places/place_table.h"

#include "platform/errors.h"

namespace zarv {

namespace {
constexpr int16_t place_file_number = 2;
} // namespace

void load_places(Machine& machine, PlaceTable& table, const Text& file_name)
{
    FileTable& files = machine.files;
    open_for_input(files, file_name, place_file_number);
    const int16_t count = read_numeric_item(files, place_file_number);
    // The table has entries 0 to 120, so place 121 would be written past its end. The test has to
    // stand before the loop for that reason.
    if (count > place_capacity) {
        raise_error(ErrorCode::subscript_out_of_range);
    }
    table.place_count = count;
    // With a count of 0 or below no place is read, and the old entries stay.
    for (int16_t k = 1; k <= count; ++k) {
        Place& place = table.places[static_cast<std::size_t>(k)];
        place.name = read_text_item(files, place_file_number);
        place.x = read_numeric_item(files, place_file_number);
        place.y = read_numeric_item(files, place_file_number);
    }
    close_file(files, place_file_number);
}

} // namespace zarv
