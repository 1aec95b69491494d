// Cutting a text file's bytes into items, by the text-file conventions: a
// comma or a line end ends an item, a blank also ends a numeric one, a text
// item in double quotes may hold both, and the byte 1Ah ends the file's data.
// A line end is a carriage return (with a line feed after it, or alone); a
// teacher's list may also end its lines with a line feed alone.
#pragma once

#include <array>
#include <cstdint>

#include "platform/byte_source.h"
#include "platform/text.h"

namespace zarv {

// A channel's bytes, read from its source in blocks of 512.
struct ItemBlocks {
    ByteSource* source = nullptr;
    std::array<uint8_t, 512> buffer{};
    uint16_t buffer_count = 0;
    uint16_t buffer_position = 0;
    bool data_may_remain = true;
    // Set for a teacher's list only: a lone line feed ends an item as a
    // carriage return does. The shipped files keep the platform's rules.
    bool line_feed_ends_item = false;
};

enum class ItemKind { numeric, text };

struct ScannedItem {
    Text bytes;
    bool quoted = false; // a text item that began with a double quote
};

// The next item's bytes; raises 62 when no data are left.
ScannedItem scan_item(ItemBlocks& blocks, ItemKind kind);

// A text item's value: a quoted one as it stands, any other without leading
// tabs and trailing blanks.
Text text_item_value(const ScannedItem& item);

} // namespace zarv
