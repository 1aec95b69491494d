// Sequential input: file channels read in blocks of 512 bytes, cut into
// numeric and text items by the platform's text-file conventions.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/random.h"

namespace zarv {

namespace {

// Turns the bytes of an open file into numbers and texts, one item per call. open_for_input must
// put a channel in the file table before the two read functions can find it by its number. Both
// let scan_item gather an item's bytes through read_byte, then convert them with numeric_value or
// trim them as text. The channel keeps its place in the buffer between calls, so both kinds of
// read can be mixed on one file.
constexpr int end_of_data = -1;
constexpr uint8_t end_of_text_mark = 0x1A;

FileChannel& channel_of(FileTable& files, int16_t file_number)
{
    const auto found = files.channels.find(file_number);
    if (found == files.channels.end()) {
        raise_error(ErrorCode::bad_file_name_or_number);
    }
    return *found->second;
}

int read_byte(FileChannel& channel)
{
    if (!channel.data_may_remain) {
        return end_of_data;
    }
    if (channel.buffer_position == channel.buffer_count) {
        const std::size_t count = channel.handle.read(channel.buffer);
        if (count == 0) {
            channel.data_may_remain = false;
            return end_of_data;
        }
        // A short block is accepted: the next refill waits until its bytes are used up, and only a
        // read of 0 bytes means the end.
        channel.buffer_count = static_cast<uint16_t>(count);
        channel.buffer_position = 0;
    }
    const uint8_t byte = channel.buffer[channel.buffer_position++];
    if (byte == end_of_text_mark) {
        // The mark stays unread, and every later read meets the end.
        --channel.buffer_position;
        channel.data_may_remain = false;
        return end_of_data;
    }
    return byte;
}

// Leaves the byte just read for the next read.
void unread_byte(FileChannel& channel)
{
    // Valid only straight after read_byte returned a byte: buffer_position is then at least 1,
    // even if that read loaded a new block.
    --channel.buffer_position;
}

// Behind a carriage return: a line feed belongs to it, anything else is left.
void consume_line_feed(FileChannel& channel)
{
    const int next = read_byte(channel);
    if (next >= 0 && next != '\n') {
        unread_byte(channel);
    }
}

// After an item that ended by its closing quote, a blank or the end of the
// data: blanks, then one comma or one line end, belong to it.
void finish_item(FileChannel& channel)
{
    int byte = read_byte(channel);
    while (byte == ' ') {
        byte = read_byte(channel);
    }
    if (byte == '\r') {
        consume_line_feed(channel);
    } else if (byte >= 0 && byte != ',') {
        // In "12 34" the blank ended the first item, and the 3 read here goes back to start the
        // second. A lone line feed goes back too.
        unread_byte(channel);
    }
}

enum class ItemKind { numeric, text };

// Returns the item's bytes; `quoted` tells a quoted text item.
Text scan_item(FileChannel& channel, ItemKind kind, bool& quoted)
{
    int byte = read_byte(channel);
    while (byte == ' ') {
        byte = read_byte(channel);
    }
    // Only an end before the item's first byte raises. A comma here gives an empty item, so "1,,2"
    // holds three items and the middle one has the numeric value 0.
    if (byte == end_of_data) {
        raise_error(ErrorCode::input_past_end_of_file);
    }
    Text item;
    quoted = kind == ItemKind::text && byte == '"';
    if (quoted) {
        // Commas and line ends inside the quotes are kept. Without a closing quote the item runs
        // to the end of the data.
        for (byte = read_byte(channel); byte != end_of_data && byte != '"'; byte = read_byte(channel)) {
            if (byte != 0) {
                item += static_cast<char>(byte);
            }
        }
        finish_item(channel);
        return item;
    }
    for (;;) {
        if (byte == '\r') {
            consume_line_feed(channel);
            return item;
        }
        if (byte == '\n') {
            // A line feed alone ends nothing; a CR right after line feeds is dropped.
            while (byte == '\n') {
                // Text loses its line feeds, while a numeric item keeps them until numeric_value
                // drops them: 1, line feed, 2 is the number 12.
                if (kind == ItemKind::numeric) {
                    item += '\n';
                }
                byte = read_byte(channel);
            }
            if (byte == '\r') {
                byte = read_byte(channel);
            }
            continue;
        }
        // Data that stop without a separator still give their last item; the next scan_item
        // raises.
        if (byte == end_of_data) {
            finish_item(channel);
            return item;
        }
        if (byte == ',') {
            return item;
        }
        if (byte == ' ' && kind == ItemKind::numeric) {
            finish_item(channel);
            return item;
        }
        if (byte != 0) {
            item += static_cast<char>(byte);
        }
        byte = read_byte(channel);
    }
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Hexadecimal and octal constants are 16-bit words: &HFFFF is -1.
int16_t word_value(unsigned long value, bool any_digit)
{
    if (!any_digit) {
        return 0;
    }
    if (value > 0xFFFF) {
        raise_error(ErrorCode::overflow);
    }
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int16_t radix_value(const Text& s, std::size_t i, unsigned radix)
{
    unsigned long value = 0;
    bool any_digit = false;
    for (; i < s.size(); ++i) {
        const char c = upper(s[i]);
        unsigned digit = 0;
        if (is_digit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        if (digit >= radix) {
            break;
        }
        value = value * radix + digit;
        // Stopping here keeps a long row of digits from wrapping round to a small value. &H10000
        // passes this test and is refused by word_value, with the same error.
        if (value > 0xFFFFFF) {
            raise_error(ErrorCode::overflow);
        }
        any_digit = true;
    }
    return word_value(value, any_digit);
}

} // namespace

// Takes the longest number at the start of the item and ignores what follows: "12abc" gives 12,
// and "abc" gives 0 without an error.
int16_t numeric_value(const Text& item)
{
    // Only the first 255 bytes count; blanks, tabs and line ends between the
    // characters are ignored.
    Text s;
    for (std::size_t i = 0; i < item.size() && i < 255; ++i) {
        const char c = item[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            s += c;
        }
    }
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = upper(s[1]);
        if (kind == 'H') {
            return radix_value(s, 2, 16);
        }
        if (kind == 'O') {
            return radix_value(s, 2, 8);
        }
        // An ampersand followed directly by a digit is octal too, so &17 is 15.
        if (is_digit(s[1])) {
            return radix_value(s, 1, 8);
        }
        return 0;
    }
    std::size_t i = 0;
    Text number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        number += s[i++];
    }
    bool any_digit = false;
    bool plain_integer = true;
    while (i < s.size() && is_digit(s[i])) {
        number += s[i++];
        any_digit = true;
    }
    if (i < s.size() && s[i] == '.') {
        plain_integer = false;
        number += s[i++];
        while (i < s.size() && is_digit(s[i])) {
            number += s[i++];
            any_digit = true;
        }
    }
    if (!any_digit) {
        return 0;
    }
    // strtod does not know D as an exponent mark, so both letters are passed on as e: 1.5D1 is 15.
    // Without digits behind it the mark is ignored, and 5E is 5.
    if (i < s.size() && (upper(s[i]) == 'E' || upper(s[i]) == 'D')) {
        std::size_t j = i + 1;
        Text exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exponent += s[j++];
        }
        if (j < s.size() && is_digit(s[j])) {
            while (j < s.size() && is_digit(s[j])) {
                exponent += s[j++];
            }
            number += exponent;
            plain_integer = false;
            i = j;
        }
    }
    const bool per_cent = i < s.size() && s[i] == '%';
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    // ERANGE can also report a value too close to zero, such as 1E-400; that one goes on to be
    // rounded, and only an infinite value overflows.
    if (errno == ERANGE && std::isinf(value)) {
        raise_error(ErrorCode::overflow);
    }
    const bool integral = value == std::floor(value) && value >= -32768.0 && value <= 32767.0;
    // With a per cent sign nothing is rounded: 3.0% is 3, but 2.5% and 40000% are type mismatches.
    if (per_cent && !integral) {
        raise_error(ErrorCode::type_mismatch);
    }
    if (plain_integer && integral) {
        return static_cast<int16_t>(value);
    }
    // Half to the even neighbour; 6 when the result leaves the 16-bit range.
    return round_to_int16(value);
}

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
    channel->handle = SystemFile::open(files.directory, name);
    channel->file_number = static_cast<uint8_t>(file_number);
    channel->path = files.directory + "/";
    // Only the recorded path is put in capitals, a to z alone; the file was opened under the name
    // as given.
    for (const char c : name) {
        channel->path += upper(c);
    }
    // The channel enters the table as the last step, so an open that raises earlier leaves the
    // number free.
    files.channels[file_number] = std::move(channel);
}

// The item is scanned completely before it is converted, so after an overflow or type mismatch the
// next read starts behind the bad item.
int16_t read_numeric_item(FileTable& files, int16_t file_number)
{
    bool quoted = false;
    return numeric_value(scan_item(channel_of(files, file_number), ItemKind::numeric, quoted));
}

Text read_text_item(FileTable& files, int16_t file_number)
{
    bool quoted = false;
    Text item = scan_item(channel_of(files, file_number), ItemKind::text, quoted);
    if (quoted) {
        return item;
    }
    const auto first = item.find_first_not_of('\t');
    if (first == Text::npos) {
        return {};
    }
    const auto last = item.find_last_not_of(' ');
    // A tab followed by a blank gives first 1 and last 0; the two have crossed, and the value is
    // empty.
    return last < first ? Text{} : item.substr(first, last - first + 1);
}

// Closing a number that is not open does nothing. Afterwards open_for_input accepts the number
// again.
void close_file(FileTable& files, int16_t file_number)
{
    files.channels.erase(file_number);
}

} // namespace zarv
