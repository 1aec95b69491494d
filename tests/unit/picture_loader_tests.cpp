#include <gtest/gtest.h>

#include <vector>

#include "maps/picture_loader.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace zarv {
namespace {

using Bytes = std::vector<uint8_t>;

// A picture file: a header of 128 arbitrary bytes, then the codes.
Bytes picture(const Bytes& codes)
{
    Bytes file(128 + codes.size(), 0xEE);
    std::copy(codes.begin(), codes.end(), file.begin() + 128);
    return file;
}

Bytes repeat(const Bytes& pattern, int times)
{
    Bytes out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), pattern.begin(), pattern.end());
    }
    return out;
}

// Bit `plane` of the eight pixels at plane offset `offset`.
uint8_t plane_byte(const GraphicsScreen& screen, int plane, int offset)
{
    uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) {
        if ((screen.pixels[static_cast<std::size_t>(offset * 8 + i)] >> plane) & 1) {
            byte = static_cast<uint8_t>(byte | (0x80 >> i));
        }
    }
    return byte;
}

TEST(PictureLoader, AllWhitePictureFillsEveryPixelAndEndsExactly)
{
    GraphicsScreen screen;
    decode_map_picture(screen, picture(repeat({255, 255, 209, 255}, 1920)));
    for (const uint8_t p : screen.pixels) {
        ASSERT_EQ(p, 15);
    }
    EXPECT_EQ(screen.plane_mask, 15);
}

TEST(PictureLoader, EdgeCases)
{
    struct Case {
        const char* name;
        Bytes codes;
        // (plane, offset, expected byte) probes; pixels start at colour 0b1010.
        std::vector<std::array<int, 3>> probes;
    };
    const Case cases[] = {
        {"a run of one sets plane 0 only", {193, 15}, {{0, 0, 0x0F}, {1, 0, 0xFF}, {2, 0, 0x00}, {3, 0, 0xFF}}},
        {"a run crosses into the next plane of the same row",
         {255, 0, 212, 170},
         {{0, 0, 0x00}, {0, 62, 0x00}, {0, 63, 0xAA}, {0, 79, 0xAA}, {1, 0, 0xAA}, {1, 2, 0xAA}, {1, 3, 0xFF}}},
        {"code 192 yields nothing", {192, 77, 5}, {{0, 0, 0x05}, {0, 1, 0x00}}},
        {"191 is a literal", {191}, {{0, 0, 0xBF}}},
        {"bytes below 32 are data", {0x1A, 0x0D}, {{0, 0, 0x1A}, {0, 1, 0x0D}}},
        {"a file that ends after a code byte drops the run", {3, 200}, {{0, 0, 0x03}, {0, 1, 0x00}}},
    };
    for (const Case& c : cases) {
        GraphicsScreen screen;
        screen.pixels.fill(0x0A);
        decode_map_picture(screen, picture(c.codes));
        for (const auto& [plane, offset, expected] : c.probes) {
            EXPECT_EQ(plane_byte(screen, plane, offset), expected)
                << c.name << ": plane " << plane << " offset " << offset;
        }
        EXPECT_EQ(screen.plane_mask, 15) << c.name;
    }
}

TEST(PictureLoader, ARunPastTheFourthPlaneLosesItsTail)
{
    // Planes 0 to 2 of row 0 and 70 bytes of plane 3, then a run of 30: ten
    // bytes end the line and twenty are lost; the next code starts row 1.
    Bytes codes = repeat({255, 0x11, 209, 0x11}, 3);
    codes.insert(codes.end(), {255, 0x22, 199, 0x22});
    codes.insert(codes.end(), {222, 0x33, 0x44});
    GraphicsScreen screen;
    decode_map_picture(screen, picture(codes));
    EXPECT_EQ(plane_byte(screen, 3, 69), 0x22);
    EXPECT_EQ(plane_byte(screen, 3, 70), 0x33);
    EXPECT_EQ(plane_byte(screen, 3, 79), 0x33);
    EXPECT_EQ(plane_byte(screen, 0, 80), 0x44); // row 1, plane 0, left edge
    EXPECT_EQ(plane_byte(screen, 0, 81), 0x00);
    EXPECT_EQ(plane_byte(screen, 0, 0), 0x11);
}

TEST(PictureLoader, ShortFilesChangeNothing)
{
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{128}}) {
        GraphicsScreen screen;
        screen.pixels.fill(3);
        decode_map_picture(screen, Bytes(size, 0xFF));
        for (const uint8_t p : screen.pixels) {
            ASSERT_EQ(p, 3) << size;
        }
    }
}

TEST(PictureLoader, FromAFileIgnoringTheHeaderAndTwiceTheSame)
{
    const std::string dir = test::temp_directory();
    Bytes file = picture(repeat({255, 255, 209, 255}, 1920));
    // A header that declares another size and palette changes nothing.
    file[8] = 0x7F;
    file[16] = 0x12;
    test::write_file(dir + "/ZARVTEK5.PCX", std::string(file.begin(), file.end()));
    Machine machine;
    machine.files.directory = dir;
    set_screen_mode(machine.console, ScreenMode::graphics);
    move_cursor(machine.console, 7, 9);
    set_colour(machine.console, 2);
    load_map_picture(machine, "zarvtek5.pcx");
    const auto first = machine.console.graphics.pixels;
    load_map_picture(machine, "zarvtek5.pcx");
    EXPECT_EQ(machine.console.graphics.pixels, first);
    EXPECT_EQ(first[12345], 15);
    EXPECT_EQ(machine.console.foreground, 15);
    EXPECT_EQ(machine.console.row, 7);
    EXPECT_EQ(machine.console.column, 9);
}

TEST(PictureLoader, MissingFileRaises53BeforeAnyPixelChanges)
{
    Machine machine;
    machine.files.directory = test::temp_directory();
    set_screen_mode(machine.console, ScreenMode::graphics);
    machine.console.graphics.pixels.fill(6);
    try {
        load_map_picture(machine, "zarvtek1.pcx");
        ADD_FAILURE();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 53);
        EXPECT_EQ(error.text(), "File not found");
    }
    EXPECT_EQ(machine.console.graphics.pixels[0], 6);
}

TEST(FileNames, MatchedWithoutRegardToCaseInTheCurrentDirectoryOnly)
{
    const std::string dir = test::temp_directory();
    test::write_file(dir + "/Zarvtek2.PCX", "b");
    test::write_file(dir + "/ZARVTEK2.pcx", "a");
    test::write_file(dir + "/zarvdat1.dat", "exact");
    test::write_file(dir + "/ZARVDAT1.DAT", "other");
    EXPECT_EQ(find_directory_entry(dir, "zarvtek2.pcx"), dir + "/ZARVTEK2.pcx"); // first in byte order
    EXPECT_EQ(find_directory_entry(dir, "zarvdat1.dat"), dir + "/zarvdat1.dat"); // the exact name first
    EXPECT_EQ(find_directory_entry(dir, "zarvtek3.pcx"), "");
    for (const Text name : {"../zarvtek2.pcx", "sub/x", "", ".."}) {
        try {
            SystemFile::open(dir, name);
            ADD_FAILURE() << name;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 76) << name;
        }
    }
}

TEST(FileNames, ADirectoryIsNoFile)
{
    const std::string dir = test::temp_directory();
    ASSERT_EQ(system(("mkdir '" + dir + "/zarvtek4.pcx'").c_str()), 0);
    try {
        SystemFile::open(dir, "zarvtek4.pcx");
        ADD_FAILURE();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 75);
    }
}

} // namespace
} // namespace zarv
