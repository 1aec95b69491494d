/*
 * Checks how items separated by commas and line ends are cut out of a run of bytes, turned into
 * texts or integers, and which error numbers are raised on the way. The two table tests make a
 * sequence of reads on one input, each starting where the last one stopped; the first goes through
 * an open channel of a FileTable, the second calls scan_item directly with line feeds ending
 * items. Raised errors are folded into the expected values, so a sequence can meet an error and go
 * on. The other tests cover number conversion, channel state, name lookup and items that cross
 * block edges.
 */
#include <gtest/gtest.h>

#include <variant>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/number_conversion.h"
#include "support/test_support.h"

namespace zarv {
namespace {

// A read of the sequence: N numeric, T text. The result is the value, the
// text, or the error number raised.
struct Read {
    char kind;
    // An error is held in the int alternative, in the form that error() gives it.
    std::variant<int, std::string> expected;
};

struct ItemCase {
    const char* name;
    // A std::string and not a C string, since some inputs contain NUL bytes that belong to the
    // data.
    std::string bytes;
    std::vector<Read> reads;
};

// Moves an error number out of the range of values: error(62) is 100062, while numeric items end
// at 32767, so a value read can never pass for an error.
constexpr int error(int number)
{
    return 100000 + number;
}

// Reads one item from channel 2, which the caller must have opened. Only a RuntimeError becomes a
// result; another exception leaves this function and fails the test.
std::variant<int, std::string> perform(FileTable& files, char kind)
{
    try {
        if (kind == 'N') {
            return read_numeric_item(files, 2);
        }
        return read_text_item(files, 2);
    } catch (const RuntimeError& e) {
        return error(e.number());
    }
}

TEST(ItemReader, ItemsOfTheTextFileConventions)
{
    using namespace std::string_literals;
    // clang-format off
    const ItemCase cases[] = {
        {"one place a line", "3\r\nAlfa, 400, 120\r\n", {{'N', 3}, {'T', "Alfa"}, {'N', 400}, {'N', 120}}},
        {"one item a line", "3\r\nAlfa\r\n400\r\n120\r\n", {{'N', 3}, {'T', "Alfa"}, {'N', 400}, {'N', 120}}},
        {"blanks around a text", "  Den Haag  ,12", {{'T', "Den Haag"}, {'N', 12}}},
        {"a blank ends a number", "12 34\r\n", {{'N', 12}, {'N', 34}, {'N', error(62)}}},
        {"an empty line", "\r\n\r\n", {{'T', ""}, {'N', 0}, {'T', error(62)}}},
        {"a quoted comma", "\"Bonaire, Sint Eustatius\",5", {{'T', "Bonaire, Sint Eustatius"}, {'N', 5}}},
        {"quotes keep blanks and line ends", "\" a\r\nb \"  ,7", {{'T', " a\r\nb "}, {'N', 7}}},
        {"no closing quote", "\"open, to the end\r\nstill", {{'T', "open, to the end\r\nstill"}, {'T', error(62)}}},
        {"NUL bytes are dropped", "A\0b\0,\"c\0d\"\r\n"s, {{'T', "Ab"}, {'T', "cd"}}},
        {"1Ah ends the data", "5,6\x1a" "7,8", {{'N', 5}, {'N', 6}, {'N', error(62)}, {'N', error(62)}}},
        {"1Ah inside an item", "Ams\x1aterdam", {{'T', "Ams"}, {'T', error(62)}}},
        {"1Ah as the last byte", "9\r\n\x1a", {{'N', 9}, {'N', error(62)}}},
        {"a lone LF ends no number", "12\n34\r\n", {{'N', 1234}, {'N', error(62)}}},
        {"a lone LF is dropped from a text", "Den\nHaag,Utrecht", {{'T', "DenHaag"}, {'T', "Utrecht"}}},
        {"a CR after line feeds is dropped", "ab\n\r\ncd\r\nef", {{'T', "abcd"}, {'T', "ef"}}},
        {"a lone CR ends an item", "1\r2\r", {{'N', 1}, {'N', 2}}},
        {"a comma as the last byte", "1,", {{'N', 1}, {'N', error(62)}}},
        {"the end of the data ends an item", "Zwolle", {{'T', "Zwolle"}, {'T', error(62)}}},
        {"tabs: leading dropped, trailing kept", "\tAssen\t ,x", {{'T', "Assen\t"}, {'T', "x"}}},
        {"a text ends only at a comma or line end", "Den Haag 12,3", {{'T', "Den Haag 12"}, {'N', 3}}},
        {"a numeric item stops at a blank, then a comma", "12 , 13", {{'N', 12}, {'N', 13}}},
        {"a quote is an ordinary byte in a number", "\"5\",6", {{'N', 0}, {'N', 6}}},
        {"case and inner bytes stay", "s-Hertogenbosch\r\n\x89X", {{'T', "s-Hertogenbosch"}, {'T', "\x89X"}}},
    };
    // clang-format on
    for (const ItemCase& c : cases) {
        // A new table for each case leaves channel 2 closed, so the open below cannot fail because
        // of the case before.
        FileTable files;
        files.memory_folder = MemoryFolder{{"items.dat", c.bytes}};
        open_for_input(files, "ITEMS.DAT", 2);
        // The reads share the channel's position, so their order matters. Once the data has ended,
        // a further read raises 62 again, as the case with two such reads shows.
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            EXPECT_EQ(perform(files, c.reads[i].kind), c.reads[i].expected) << c.name << ", read " << i + 1;
        }
    }
}

// A teacher's list: a lone line feed ends an item as a carriage return does;
// everything else is read as in the shipped files.
TEST(ItemReader, ALoneLineFeedEndsAnItemInAList)
{
    // clang-format off
    const ItemCase cases[] = {
        {"one place a line", "3\nAlfa, 400, 120\n", {{'N', 3}, {'T', "Alfa"}, {'N', 400}, {'N', 120}, {'N', error(62)}}},
        {"two numbers on two lines", "12\n34\n", {{'N', 12}, {'N', 34}}},
        {"a text on two lines", "Den\nHaag,Utrecht", {{'T', "Den"}, {'T', "Haag"}, {'T', "Utrecht"}}},
        {"after a quote", "\"Q\"\n5", {{'T', "Q"}, {'N', 5}}},
        {"after a blank", "12 \n34", {{'N', 12}, {'N', 34}}},
        {"CR LF still one line end", "1\r\n2\r\n", {{'N', 1}, {'N', 2}, {'N', error(62)}}},
        {"LF CR two line ends", "1\n\r2", {{'N', 1}, {'T', ""}, {'N', 2}}},
        {"an empty line", "\n\n", {{'T', ""}, {'N', 0}, {'T', error(62)}}},
        {"a line feed inside quotes stays", "\"a\nb\",7", {{'T', "a\nb"}, {'N', 7}}},
    };
    // clang-format on
    for (const ItemCase& c : cases) {
        MemoryByteSource source(c.bytes);
        ItemBlocks blocks;
        // The blocks hold only a pointer, so the source has to live as long as they are read.
        blocks.source = &source;
        blocks.line_feed_ends_item = true;
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            std::variant<int, std::string> got;
            try {
                // Scanning only finds the item's bytes; the conversion after it may raise an error
                // of its own, so both steps are inside the try. The kind matters to the scan
                // already, because a blank ends a number but not a text.
                const ScannedItem item = scan_item(blocks, c.reads[i].kind == 'N' ? ItemKind::numeric : ItemKind::text);
                got = c.reads[i].kind == 'N' ? std::variant<int, std::string>(numeric_value(item.bytes))
                                             : std::variant<int, std::string>(text_item_value(item));
            } catch (const RuntimeError& e) {
                got = error(e.number());
            }
            EXPECT_EQ(got, c.reads[i].expected) << c.name << ", read " << i + 1;
        }
    }
}

struct NumberCase {
    const char* item;
    int expected; // or error(n)
};

// A fraction is rounded first, halves going to the even neighbour, and the range is checked after
// that: 2.5 gives 2 and 3.5 gives 4, 32767.5 becomes 32768 and raises 6, and -32768.5 becomes
// -32768 and fits. Hex and octal values obey the same upper limit, so &hFFFF raises 6 and does not
// wrap to -1. Text that does not start a number gives 0.
TEST(ItemReader, NumberConversion)
{
    // clang-format off
    const NumberCase cases[] = {
        {"40000", error(6)},  {"32767.4", 32767},  {"32767.5", error(6)}, {"-32768", -32768},
        {"-32768.5", -32768}, {"-32769", error(6)}, {"abc", 0},           {"12abc", 12},
        {"2.5", 2},           {"3.5", 4},           {"-2.5", -2},         {"+7", 7},
        {"1.5E1", 15},        {"25D-1", 2},         {"1e", 1},            {"1E400", error(6)},
        {"&H1F", 31},         {"&hFFFF", error(6)}, {"&H10000", error(6)}, {"&O17", 15},
        {"&H7FFF", 32767},    {"&H8000", error(6)}, {"&O77777", 32767},   {"&100000", error(6)},
        {"&\t7", 0},          {"&H1\t90", 1},       {" &H 1", 0},         {"\t&O1 7", 1},
        {"&17", 15},          {"&x", 0},            {"12%", 12},          {"2.5%", error(13)},
        {"40000%", error(13)}, {"7!", 7},           {"\t\n 1\t2", 12},    {"", 0},
        {".5", 0},            {"1.5", 2},           {"-", 0},             {"99999999999999999999", error(6)},
    };
    // clang-format on
    for (const NumberCase& c : cases) {
        int got = 0;
        try {
            got = numeric_value(c.item);
        } catch (const RuntimeError& e) {
            got = error(e.number());
        }
        EXPECT_EQ(got, c.expected) << "\"" << c.item << "\"";
    }
    // Only the first 255 bytes are looked at.
    EXPECT_EQ(numeric_value(std::string(254, '\t') + "12"), 1);
}

TEST(ItemReader, ChannelErrors)
{
    const std::string dir = test::temp_directory();
    test::write_file(dir + "/a.dat", "1");
    FileTable files;
    files.directory = dir;
    // Returns the number of the error raised by the call, or 0 if it raised none.
    auto number_of = [&](auto&& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return static_cast<int>(e.number());
        }
        return 0;
    };
    // These checks build on each other. The failed open leaves channel 2 closed, so the read after
    // it raises 52; channel 0 cannot be opened at all; and the open that succeeds makes the next
    // one on the same channel raise 55.
    EXPECT_EQ(number_of([&] { open_for_input(files, "missing.dat", 2); }), 53);
    EXPECT_EQ(number_of([&] { read_text_item(files, 2); }), 52);
    EXPECT_EQ(number_of([&] { open_for_input(files, "a.dat", 0); }), 52);
    EXPECT_EQ(number_of([&] { open_for_input(files, "a.dat", 2); }), 0);
    EXPECT_EQ(number_of([&] { open_for_input(files, "a.dat", 2); }), 55);
    close_file(files, 2);
    close_file(files, 2); // not open: ignored
    close_file(files, 9);
    EXPECT_EQ(number_of([&] { open_for_input(files, "A.DAT", 3); }), 0);
    EXPECT_EQ(files.channels.at(3)->path, dir + "/A.DAT");
}

TEST(ItemReader, AMemoryFolderFindsNamesAsADirectoryDoes)
{
    FileTable files;
    files.memory_folder = MemoryFolder{{"Zarv.DAT", "1"}, {"zarv.dat", "2"}, {"other.dat", "3"}};
    // Channel 4 is closed again after a successful read, and an open that fails does not occupy
    // it, so the calls can follow each other.
    auto first_number = [&](const Text& name) {
        try {
            open_for_input(files, name, 4);
            const int value = read_numeric_item(files, 4);
            close_file(files, 4);
            return value;
        } catch (const RuntimeError& e) {
            return error(e.number());
        }
    };
    EXPECT_EQ(first_number("zarv.dat"), 2); // the exact name first
    EXPECT_EQ(first_number("ZARV.dat"), 1); // else the first in byte order
    EXPECT_EQ(first_number("OTHER.DAT"), 3);
    EXPECT_EQ(first_number("missing.dat"), error(53));
    // A name with a folder in it and an empty name raise 76, which sets them apart from a plain
    // name that is not found, 53.
    EXPECT_EQ(first_number("../other.dat"), error(76));
    EXPECT_EQ(first_number(""), error(76));
}

TEST(ItemReader, ReadsInBlocksAcrossBufferEdges)
{
    // Items that straddle the 512-byte blocks, with CR LF split between two.
    std::string bytes;
    std::vector<std::string> names;
    // The first ten lines take 14 bytes each and the next ninety 15, so the block edges fall at
    // changing places. The edge at 512 lies inside the quoted item of Plaats34, and the one at
    // 1024 lies between the CR and the LF after Plaats68.
    while (bytes.size() < 3000) {
        names.push_back("Plaats" + std::to_string(names.size()));
        bytes += names.back() + ",\"q,\"\r\n";
    }
    FileTable files;
    files.memory_folder = MemoryFolder{{"b.dat", bytes}};
    open_for_input(files, "b.dat", 3);
    for (const auto& name : names) {
        // The first mismatch stops the test, as each later read would be off too.
        ASSERT_EQ(read_text_item(files, 3), name);
        ASSERT_EQ(read_text_item(files, 3), "q,");
    }
    EXPECT_THROW(read_text_item(files, 3), RuntimeError);
}

TEST(ItemReader, AHugeItemIsOneText)
{
    FileTable files;
    // The item is 8388608 bytes long, which is 16384 blocks of 512, and only the end of the data
    // ends it. The limit of 255 bytes belongs to number conversion and does not cut a text.
    files.memory_folder = MemoryFolder{{"big.dat", std::string(8 << 20, 'x')}};
    open_for_input(files, "big.dat", 2);
    EXPECT_EQ(read_text_item(files, 2).size(), 8U << 20);
}

} // namespace
} // namespace zarv
