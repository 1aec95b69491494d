// Items of a text file: a channel's bytes in blocks of 512, cut into numeric
// and text items by the platform's text-file conventions.
#include "platform/item_scanner.h"

#include "platform/errors.h"

namespace zarv {

namespace {

constexpr int end_of_data = -1;
constexpr uint8_t end_of_text_mark = 0x1A;

int read_byte(ItemBlocks& blocks)
{
    if (!blocks.data_may_remain) {
        return end_of_data;
    }
    if (blocks.buffer_position == blocks.buffer_count) {
        const std::size_t count = blocks.source->read(blocks.buffer);
        if (count == 0) {
            blocks.data_may_remain = false;
            return end_of_data;
        }
        blocks.buffer_count = static_cast<uint16_t>(count);
        blocks.buffer_position = 0;
    }
    const uint8_t byte = blocks.buffer[blocks.buffer_position++];
    if (byte == end_of_text_mark) {
        // The mark stays unread, and every later read meets the end.
        --blocks.buffer_position;
        blocks.data_may_remain = false;
        return end_of_data;
    }
    return byte;
}

// Leaves the byte just read for the next read.
void unread_byte(ItemBlocks& blocks)
{
    --blocks.buffer_position;
}

// Behind a carriage return: a line feed belongs to it, anything else is left.
void consume_line_feed(ItemBlocks& blocks)
{
    const int next = read_byte(blocks);
    if (next >= 0 && next != '\n') {
        unread_byte(blocks);
    }
}

// After an item that ended by its closing quote, a blank or the end of the
// data: blanks, then one comma or one line end, belong to it.
void finish_item(ItemBlocks& blocks)
{
    int byte = read_byte(blocks);
    while (byte == ' ') {
        byte = read_byte(blocks);
    }
    if (byte == '\r') {
        consume_line_feed(blocks);
    } else if (byte >= 0 && byte != ',' && !(byte == '\n' && blocks.line_feed_ends_item)) {
        unread_byte(blocks);
    }
}

} // namespace

ScannedItem scan_item(ItemBlocks& blocks, ItemKind kind)
{
    int byte = read_byte(blocks);
    while (byte == ' ') {
        byte = read_byte(blocks);
    }
    if (byte == end_of_data) {
        raise_error(ErrorCode::input_past_end_of_file);
    }
    ScannedItem scanned;
    Text& item = scanned.bytes;
    scanned.quoted = kind == ItemKind::text && byte == '"';
    if (scanned.quoted) {
        for (byte = read_byte(blocks); byte != end_of_data && byte != '"'; byte = read_byte(blocks)) {
            if (byte != 0) {
                item += static_cast<char>(byte);
            }
        }
        finish_item(blocks);
        return scanned;
    }
    for (;;) {
        if (byte == '\r') {
            consume_line_feed(blocks);
            return scanned;
        }
        if (byte == '\n' && blocks.line_feed_ends_item) {
            return scanned;
        }
        if (byte == '\n') {
            // A line feed alone ends nothing; a CR right after line feeds is dropped.
            while (byte == '\n') {
                if (kind == ItemKind::numeric) {
                    item += '\n';
                }
                byte = read_byte(blocks);
            }
            if (byte == '\r') {
                byte = read_byte(blocks);
            }
            continue;
        }
        if (byte == end_of_data) {
            finish_item(blocks);
            return scanned;
        }
        if (byte == ',') {
            return scanned;
        }
        if (byte == ' ' && kind == ItemKind::numeric) {
            finish_item(blocks);
            return scanned;
        }
        if (byte != 0) {
            item += static_cast<char>(byte);
        }
        byte = read_byte(blocks);
    }
}

Text text_item_value(const ScannedItem& item)
{
    if (item.quoted) {
        return item.bytes;
    }
    const auto first = item.bytes.find_first_not_of('\t');
    if (first == Text::npos) {
        return {};
    }
    const auto last = item.bytes.find_last_not_of(' ');
    return last < first ? Text{} : item.bytes.substr(first, last - first + 1);
}

} // namespace zarv
