// The file channels: files opened for sequential input under a file number.
#include "platform/file_channels.h"

#include <new>

#include "platform/errors.h"
#include "platform/item_scanner.h"
#include "platform/number_conversion.h"

namespace zarv {

namespace {

// Keeps the open channels in a table by file number and reads items from them. open_for_input
// completes a channel before entering it in the table, so a failed open leaves the table as it
// was. The readers reach their channel through channel_of, which raises 52 for an absent number,
// and closing erases the entry, which destroys the channel together with its source.
FileChannel& channel_of(FileTable& files, int16_t file_number)
{
    const auto found = files.channels.find(file_number);
    if (found == files.channels.end()) {
        raise_error(ErrorCode::bad_file_name_or_number);
    }
    return *found->second;
}

} // namespace

void open_for_input(FileTable& files, const Text& name, int16_t file_number)
{
    if (file_number < 1 || file_number > 255) {
        raise_error(ErrorCode::bad_file_name_or_number);
    }
    if (files.channels.count(file_number) != 0) {
        raise_error(ErrorCode::file_already_open);
    }
    std::unique_ptr<FileChannel> channel;
    try {
        channel = std::make_unique<FileChannel>();
    } catch (const std::bad_alloc&) {
        raise_error(ErrorCode::out_of_memory);
    }
    channel->source = open_file(files, name);
    // blocks borrows the object that source owns. Moving the unique_ptr into the table below does
    // not move the channel or its source, so the pointer stays valid.
    channel->blocks.source = channel->source.get();
    channel->file_number = static_cast<uint8_t>(file_number);
    channel->path = files.directory + "/";
    for (const char c : name) {
        channel->path += ascii_upper(c);
    }
    files.channels[file_number] = std::move(channel);
}

int16_t read_numeric_item(FileTable& files, int16_t file_number)
{
    return numeric_value(scan_item(channel_of(files, file_number).blocks, ItemKind::numeric).bytes);
}

Text read_text_item(FileTable& files, int16_t file_number)
{
    return text_item_value(scan_item(channel_of(files, file_number).blocks, ItemKind::text));
}

void close_file(FileTable& files, int16_t file_number)
{
    files.channels.erase(file_number);
}

void close_all_files(FileTable& files)
{
    files.channels.clear();
}

} // namespace zarv
