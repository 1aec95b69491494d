// Reading a teacher's own list: the question line, then a place file, cut
// into items by the platform's item scanner with lone line feeds as line ends.
#include "places/own_list.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "platform/byte_source.h"
#include "platform/errors.h"
#include "platform/item_scanner.h"
#include "platform/number_conversion.h"

namespace zarv {

namespace {

// The list's bytes, counting how many the scanner has taken from them.
class CountingSource : public ByteSource {
public:
    // `delivered_` counts from the start of the bytes, where a new source begins.
    explicit CountingSource(const Text& bytes) : inner_(bytes) {}
    std::size_t read(std::span<uint8_t> out) override
    {
        const std::size_t n = inner_.read(out);
        // Adds what was really handed over, which may be less than `out` can hold.
        delivered_ += n;
        return n;
    }
    void seek(std::size_t position) override
    {
        inner_.seek(position);
        // Follows the seek, so the count remains an offset into the list and not a total of bytes
        // read.
        delivered_ = position;
    }
    std::size_t delivered() const { return delivered_; }

private:
    MemoryByteSource inner_;
    std::size_t delivered_ = 0;
};

// Items of the list, each with the line it starts on.
class ListItems {
public:
    // `blocks_` points at this object's own `source_`, so a copy would still read through the
    // first object's source. `bytes` is kept by reference and must outlive the items.
    explicit ListItems(const Text& bytes) : bytes_(bytes), source_(bytes)
    {
        blocks_.source = &source_;
        blocks_.line_feed_ends_item = true;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A carriage return with its line feed is one line end; counted as two, it would push
            // all later line numbers up.
            const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
            if (crlf) {
                ++i;
            }
            if (crlf || bytes[i] == '\r' || bytes[i] == '\n') {
                // Offsets just after each line end, in rising order: "ab\r\ncd\ne" gives 4 and 7.
                line_starts_.push_back(i + 1);
            }
        }
    }

    // The next item; false when the list has no data left.
    bool next(ItemKind kind, ScannedItem& item, int& line)
    {
        // The scanner takes bytes in blocks, so what it has not used yet is subtracted: 128
        // delivered, with 100 of a 128-byte block used, means offset 100.
        std::size_t at = source_.delivered() - (blocks_.buffer_count - blocks_.buffer_position);
        // Moves only this local offset; the scanner's own place in the list is untouched.
        while (at < bytes_.size() && bytes_[at] == ' ') {
            ++at;
        }
        line =
            static_cast<int>(std::upper_bound(line_starts_.begin(), line_starts_.end(), at) - line_starts_.begin()) + 1;
        // The only run-time error a scan of bytes in memory can raise.
        try {
            item = scan_item(blocks_, kind);
        } catch (const RuntimeError& error) {
            if (error.number() != static_cast<uint8_t>(ErrorCode::input_past_end_of_file)) {
                throw;
            }
            return false;
        }
        return true;
    }

private:
    const Text& bytes_;
    CountingSource source_;
    ItemBlocks blocks_;
    std::vector<std::size_t> line_starts_;
};

Text trimmed(const Text& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == Text::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool has_control_character(const Text& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // A plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // count as control characters.
        const auto byte = static_cast<uint8_t>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// A coordinate as the item reader converts it, when the item is a number.
bool coordinate(const Text& item, int16_t& value)
{
    const Text text = trimmed(item);
    // The first character decides whether this is tried as a number at all, so a word is turned
    // away before the conversion.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+' ||
                          text[0] == '.' || text[0] == '&')) {
        return false;
    }
    try {
        value = numeric_value(text);
    } catch (const RuntimeError&) {
        return false; // above 32767 or a type mark that does not fit
    }
    return true;
}

// The defaults of 0 and empty text stand for "does not apply" to the fault at hand.
ListProblem problem(ListFault fault, int line, int place = 0, const Text& name = {}, const Text& detail = {},
                    int number = 0)
{
    return {fault, line, place, name, detail, number};
}

// Gives nothing when the line is good; the question and the region key are then in `list`.
std::optional<ListProblem> read_first_line(ListItems& items, OwnList& list)
{
    ScannedItem item;
    int line = 0;
    // The question must be in quotes and not empty.
    if (!items.next(ItemKind::text, item, line) || !item.quoted || item.bytes.empty()) {
        return problem(ListFault::no_question, line);
    }
    list.question_line = item.bytes;
    if (list.question_line.size() > question_capacity) {
        return problem(ListFault::question_too_long, line, 0, {}, {}, static_cast<int>(list.question_line.size()));
    }
    if (has_control_character(list.question_line)) {
        return problem(ListFault::control_character, line);
    }
    const bool has_key = items.next(ItemKind::numeric, item, line);
    const Text key = trimmed(item.bytes);
    if (!has_key || line != 1 || key.size() != 1 || key[0] < '1' || key[0] > '6') {
        return problem(ListFault::no_region, 1);
    }
    list.region_key = key;
    return std::nullopt;
}

} // namespace

std::variant<OwnList, ListProblem> read_own_list(const Text& bytes)
{
    ListItems items(bytes);
    OwnList list;
    // This `problem` hides the function of the same name, but only inside the if.
    if (const auto problem = read_first_line(items, list)) {
        return *problem;
    }
    ScannedItem item;
    int line = 0;
    if (!items.next(ItemKind::numeric, item, line)) {
        return problem(ListFault::no_count, line);
    }
    if (line == 1) {
        return problem(ListFault::first_line_too_long, 1);
    }
    const Text count_text = trimmed(item.bytes);
    // Refuses an empty item, anything but digits, and a count made of zeros alone.
    if (count_text.empty() || count_text.find_first_not_of("0123456789") != Text::npos ||
        count_text.find_first_not_of('0') == Text::npos) {
        return problem(ListFault::no_count, line, 0, {}, count_text);
    }
    const Text digits = count_text.substr(count_text.find_first_not_of('0'));
    // Leading zeros are gone, so "007" gives 7. More than three digits become 1000, which keeps
    // stoi from throwing on a number too long for an int.
    const int count = digits.size() > 3 ? 1000 : std::stoi(digits);
    if (count > place_capacity) {
        return problem(ListFault::too_many_places, line, 0, {}, count_text);
    }
    std::set<Text> names;
    for (int k = 1; k <= count; ++k) {
        Place place;
        // Captures by reference, so it reports the line and place current when it is called, not
        // when it is made.
        const auto ends_early = [&] { return problem(ListFault::list_ends_early, line, k, {}, {}, count); };
        if (!items.next(ItemKind::text, item, line)) {
            return ends_early();
        }
        place.name = text_item_value(item);
        // Reading the coordinates moves `line` on, while faults of the place as a whole are
        // reported where its name stands.
        const int name_line = line;
        if (place.name.empty()) {
            return problem(ListFault::no_name, name_line, k);
        }
        if (has_control_character(place.name)) {
            return problem(ListFault::control_character, name_line, k, place.name);
        }
        Text coordinates[2];
        // Pointers into `place`, so the loop fills x first and then y.
        int16_t* values[2] = {&place.x, &place.y};
        for (int i = 0; i < 2; ++i) {
            if (!items.next(ItemKind::numeric, item, line)) {
                return ends_early();
            }
            coordinates[i] = trimmed(item.bytes);
            if (!coordinate(item.bytes, *values[i])) {
                return problem(ListFault::not_a_number, line, k, place.name, coordinates[i]);
            }
        }
        if (place.x < map_left_px || place.x > marker_x_max || place.y < map_top_px || place.y > marker_y_max) {
            return problem(ListFault::off_the_map, name_line, k, place.name, coordinates[0] + "," + coordinates[1]);
        }
        // Must come before the move below, which may leave the name empty.
        names.insert(place.name);
        list.places.push_back(std::move(place));
    }
    // Counts different names, not places: four places named A, A, B and C are just enough.
    if (names.size() < 3) {
        return problem(ListFault::too_few_names, 0, 0, {}, {}, static_cast<int>(names.size()));
    }
    return list;
}

void load_own_list(PlaceTable& table, const OwnList& list)
{
    // Held to the table's capacity before it is narrowed to 16 bits.
    const auto count = static_cast<int16_t>(std::min<std::size_t>(list.places.size(), place_capacity));
    for (int16_t k = 1; k <= count; ++k) {
        // The table counts from 1 and the list from 0, so the first place goes to slot 1. Slots
        // above the new count keep their old contents.
        table.places[static_cast<std::size_t>(k)] = list.places[static_cast<std::size_t>(k - 1)];
    }
    table.place_count = count;
}

void load_choice_places(PlaceTable& table, const OwnList& list)
{
    // Cleared first, so a list without choice places leaves an empty table and not the previous
    // one.
    table = PlaceTable{};
    if (list.choice_places.empty()) {
        return;
    }
    load_own_list(table, list);
    for (const Place& place : list.choice_places) {
        // The list's own places go in first; choice places take the room that is left, and the
        // rest are dropped.
        if (table.place_count >= place_capacity) {
            break;
        }
        // Raised before the write because slots count from 1: with 5 places in the table, the next
        // goes to slot 6.
        ++table.place_count;
        table.places[static_cast<std::size_t>(table.place_count)] = place;
    }
}

} // namespace zarv
