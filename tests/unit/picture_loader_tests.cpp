/*
 * Checks that run-length coded pictures unpack correctly into the four bit planes of the graphics
 * screen. Most tests build a file in memory, decode it by every way the processor offers and
 * compare the screen with that of a reference decoder, both starting from the same patterned
 * screen. Others probe single bytes worked out by hand. The loader is then run on real files
 * through a Machine, which needs its directory and graphics mode set first, and the last tests
 * cover how file names are matched and refused.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "maps/picture_loader.h"
#include "platform/errors.h"
#include "support/reference_picture_decoder.h"
#include "support/test_support.h"

namespace zarv {
namespace {

using test::reference_decode;

using Bytes = std::vector<uint8_t>;

// A picture file: a header of 128 arbitrary bytes, then the codes.
Bytes picture(const Bytes& codes)
{
    // The filler 0xEE would itself read as a run code of 46 bytes, so a decoder that started
    // inside the header would leave visible marks. The copy then replaces all that follows the
    // header.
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

// Each byte holds eight pixels of one plane and a row takes 80 bytes, so offset 79 is the right
// edge of row 0 and offset 80 the left edge of row 1. Neither index is checked.
uint8_t plane_byte(const GraphicsScreen& screen, int plane, int offset)
{
    return screen.planes[static_cast<std::size_t>(plane)][static_cast<std::size_t>(offset)];
}

// A screen whose pixels are not all alike, so that kept bits show.
GraphicsScreen patterned_screen()
{
    // Built once, as it sets every pixel singly; each caller gets its own copy to draw on.
    static const GraphicsScreen screen = [] {
        GraphicsScreen s;
        for (int y = 0; y < screen_height_px; ++y) {
            for (int x = 0; x < screen_width_px; ++x) {
                // As 7 and 16 share no factor, any 16 neighbouring pixels in a row have 16
                // different colours: 0, 7, 14, 5 and so on from the top left.
                set_pixel(s, x, y, static_cast<uint8_t>((x * 7 + y) % 16));
            }
        }
        return s;
    }();
    return screen;
}

Bytes shipped_map(int number)
{
    const std::string text =
        test::read_text_file(std::string(ZARV_SOURCE_DIR) + "/data/zarvtek" + std::to_string(number) + ".pcx");
    // The braces choose the constructor from a range, since string iterators cannot become bytes
    // themselves.
    return {text.begin(), text.end()};
}

// Codes drawn at random, weighted towards what is hard: runs that cross plane
// and row ends, runs of zero, long stretches of literals and of single runs.
Bytes random_codes(uint32_t seed, std::size_t code_count)
{
    // The standard fixes the sequence of mt19937 for a seed, so a failing seed can be run again
    // anywhere. Taking remainders directly avoids the library's distributions, whose results may
    // differ between implementations.
    std::mt19937 generator(seed);
    Bytes codes;
    for (std::size_t k = 0; k < code_count; ++k) {
        // Of the eight kinds, three give a literal, one a run of zero or one, and four a run of 0
        // to 63.
        const uint32_t kind = generator() % 8;
        const auto value = static_cast<uint8_t>(generator());
        if (kind < 3) {
            // The remainder stays below 0xC0, so the byte cannot be taken for a run code. The
            // values of runs need no such limit.
            codes.push_back(static_cast<uint8_t>(value % 192));
        } else if (kind == 3) {
            codes.insert(codes.end(), {static_cast<uint8_t>(0xC0 | (generator() % 2)), value});
        } else {
            codes.insert(codes.end(), {static_cast<uint8_t>(0xC0 | (generator() % 64)), value});
        }
    }
    return codes;
}

// Runs whose values have a run code's mark too, so that marked bytes stand
// in series of every length, odd and even, with a literal after each.
Bytes marked_series()
{
    Bytes codes;
    for (int round = 0; round < 400; ++round) {
        // Up to 36 pairs. As 37 is odd, each number of pairs comes up in both even and odd rounds:
        // 3 pairs in round 3 and again in round 40.
        const int pairs = round % 37;
        for (int k = 0; k < pairs; ++k) {
            // Run lengths go 1, 2, 3 and round again, and each value is 0xC0 or more. Only
            // counting from the start of the series tells a code from a value.
            codes.insert(codes.end(), {static_cast<uint8_t>(0xC1 + k % 3), static_cast<uint8_t>(0xC0 | round % 64)});
        }
        if (round % 2 == 1) {
            codes.push_back(0xC1); // an odd series: this code's value is the literal
        }
        // Below 0xC0, so it ends the series. Round 3 gives six marked bytes, then 0xC1 and 0x03:
        // seven in a row, with 3 as the value of the last run.
        codes.push_back(static_cast<uint8_t>(round % 0xC0));
    }
    return codes;
}

std::string way_name(DecodeWay way)
{
    switch (way) {
    case DecodeWay::scalar: return "scalar";
    case DecodeWay::stores_16: return "16-byte";
    case DecodeWay::stores_32: return "32-byte";
    case DecodeWay::stores_64: return "64-byte";
    case DecodeWay::packed_64: return "packed";
    }
    return "unknown";
}

// The page decodes the scalar way (WebAssembly has no SSE2): every processor
// runs it here too, first, and the other ways after it.
TEST(PictureLoader, EveryProcessorHasTheScalarWayFirst)
{
    const std::vector<DecodeWay> ways = decode_ways();
    // Stops the test before the two lookups below could go past the end. SSE2 is part of every
    // x86-64 processor, so the 16-byte way can be demanded there.
    ASSERT_GE(ways.size(), 2U);
    EXPECT_EQ(ways[0], DecodeWay::scalar);
    EXPECT_EQ(ways[1], DecodeWay::stores_16);
}

// Both screens start from the same pattern, so a byte that one decoder writes and the other leaves
// alone shows up as a difference. A failed ASSERT leaves only this helper; the calling test goes
// on with its next file.
void expect_same_as_reference(const Bytes& file, const std::string& what)
{
    GraphicsScreen expected = patterned_screen();
    reference_decode(expected, file);
    for (const DecodeWay way : decode_ways()) {
        GraphicsScreen actual = patterned_screen();
        decode_map_picture(actual, file, way);
        const std::string how = what + ", decoded the " + way_name(way) + " way";
        ASSERT_EQ(actual.plane_mask, expected.plane_mask) << how;
        // Comparing whole planes is quick and usually enough; the slow search by pixel is only
        // there to name the first place that differs.
        if (actual.planes == expected.planes) {
            continue;
        }
        for (int y = 0; y < screen_height_px; ++y) {
            for (int x = 0; x < screen_width_px; ++x) {
                ASSERT_EQ(pixel_at(actual, x, y), pixel_at(expected, x, y)) << how << ": pixel " << x << ", " << y;
            }
        }
    }
}

TEST(PictureLoader, ShippedMapsWholeAndCutShortDecodeAsTheReference)
{
    for (int number = 1; number <= 6; ++number) {
        const Bytes file = shipped_map(number);
        const std::string name = "zarvtek" + std::to_string(number) + ".pcx";
        expect_same_as_reference(file, name);
        // Cut at codes, values and everything between, early, late and at the very end.
        for (std::size_t size = 129; size < file.size(); size += 2011) {
            expect_same_as_reference(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)),
                                     name + " cut to " + std::to_string(size));
        }
        for (std::size_t cut = 1; cut <= 3; ++cut) {
            expect_same_as_reference(Bytes(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut)),
                                     name + " less " + std::to_string(cut));
        }
    }
}

TEST(PictureLoader, OddCodesDecodeAsTheReference)
{
    struct Case {
        const char* name;
        Bytes codes;
    };
    // With 320 bytes to a line, runs of 63 reach 315 after five, so the sixth places 5 bytes and
    // loses 58. A run of 30 and a literal make 31: ten such pairs reach 310, and the next run
    // places 10 and loses 20. The last case places 126 bytes and then ends on a code without a
    // value.
    const Case cases[] = {
        {"literals only", repeat({0x5A, 0xA5, 0x00, 0xBF}, 50000)},
        {"runs of one only", repeat({0xC1, 0xFF, 0xC1, 0x81}, 80000)},
        {"runs of 63 cross every plane end", repeat({0xFF, 0x3C}, 40000)},
        {"runs of 30 lose their tails after plane 3", repeat({0xDE, 0x99, 0x07}, 40000)},
        {"runs of zero between literals", repeat({0xC0, 0x11, 0x42}, 150000)},
        {"marked values in series of every length across block ends", marked_series()},
        {"a run of zero as the last code", {0x01, 0x02, 0xC0}},
        {"ends inside the first line", {0xFF, 0x0F, 0xFF, 0xF0, 0xC5}},
    };
    for (const Case& c : cases) {
        expect_same_as_reference(picture(c.codes), c.name);
    }
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // A code yields about 16 bytes on average, so 2500 codes stop well short of 480 rows of
        // 320 bytes, while 30000 codes hold far more than that.
        const Bytes codes = random_codes(seed, 2500 * seed);
        expect_same_as_reference(picture(codes), "random codes, seed " + std::to_string(seed));
    }
}

TEST(PictureLoader, CodesSplitByTheReadBufferLoadAsTheReference)
{
    // A file is read 26000 bytes at a time: put a run's code byte, and its
    // value byte, at the last place of the first read.
    const std::string dir = test::temp_directory();
    // At one or two bytes a code this is at least 60000 bytes, so loading takes several reads.
    const Bytes codes = random_codes(99, 60000);
    for (std::size_t shift = 0; shift < 4; ++shift) {
        // Zero to three literals in front shift the codes, so that the byte forced below falls on
        // different places in them.
        Bytes file = picture(Bytes(shift, 0x33));
        file.insert(file.end(), codes.begin(), codes.end());
        // As a code, 0xD7 is a run of 23 whose value comes first in the next read; as a value, it
        // ends a run just as the buffer does.
        file[picture_header_bytes + picture_read_buffer_bytes - 1] = 0xD7;
        test::write_file(dir + "/zarvtek3.pcx", std::string(file.begin(), file.end()));
        Machine machine;
        machine.files.directory = dir;
        set_screen_mode(machine.console, ScreenMode::graphics);
        // Set after the mode change, so that nothing the change does to the screen can disturb the
        // pattern.
        machine.console.graphics = patterned_screen();
        load_map_picture(machine, "zarvtek3.pcx");
        GraphicsScreen expected = patterned_screen();
        reference_decode(expected, file);
        EXPECT_EQ(machine.console.graphics.planes, expected.planes) << "shift " << shift;
    }
    for (int number = 1; number <= 6; ++number) {
        Machine machine;
        machine.files.directory = std::string(ZARV_SOURCE_DIR) + "/data";
        set_screen_mode(machine.console, ScreenMode::graphics);
        machine.console.graphics = patterned_screen();
        load_map_picture(machine, "zarvtek" + std::to_string(number) + ".pcx");
        GraphicsScreen expected = patterned_screen();
        reference_decode(expected, shipped_map(number));
        EXPECT_EQ(machine.console.graphics.planes, expected.planes) << number;
    }
}

TEST(PictureLoader, AllWhitePictureFillsEveryPixelAndEndsExactly)
{
    GraphicsScreen screen;
    // 63 and 17 bytes of 0xFF make one plane's row of 80; 1920 of these are four planes of 480
    // rows. The value 255 also looks like a run code, so this fails if values are read as codes.
    decode_map_picture(screen, picture(repeat({255, 255, 209, 255}, 1920)));
    for (const Plane& plane : screen.planes) {
        for (const uint8_t byte : plane) {
            ASSERT_EQ(byte, 0xFF);
        }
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
    // In the second case 255 is a run of 63 and 212 a run of 20: 17 bytes finish plane 0 at
    // offsets 63 to 79, and 3 go to offsets 0 to 2 of plane 1. In the third, 192 is a run of zero
    // that still uses up 77 as its value, so 5 lands at offset 0.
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
        // Colour 0x0A has bits 1 and 3 set, so planes 1 and 3 start as 0xFF and planes 0 and 2 as
        // 0x00. Untouched bytes must still show this.
        fill_screen(screen, 0x0A);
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
    // Had the lost twenty bytes run on into row 1, 0x33 would stand here.
    EXPECT_EQ(plane_byte(screen, 0, 81), 0x00);
    EXPECT_EQ(plane_byte(screen, 0, 0), 0x11);
}

TEST(PictureLoader, ShortFilesChangeNothing)
{
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{128}}) {
        GraphicsScreen screen;
        fill_screen(screen, 3);
        const GraphicsScreen before = screen;
        // Every byte is 0xFF, a run code, so decoding any part of the header would disturb the
        // filled screen.
        decode_map_picture(screen, Bytes(size, 0xFF));
        EXPECT_EQ(screen.planes, before.planes) << size;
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
    // Colour 2 is chosen to differ from 15, so the foreground found below must come from the load.
    // The cursor, by contrast, has to stay where it was put.
    set_colour(machine.console, 2);
    load_map_picture(machine, "zarvtek5.pcx");
    const auto first = machine.console.graphics.planes;
    load_map_picture(machine, "zarvtek5.pcx");
    EXPECT_EQ(machine.console.graphics.planes, first);
    EXPECT_EQ(pixel_at(machine.console.graphics, 185, 19), 15);
    EXPECT_EQ(machine.console.foreground, 15);
    EXPECT_EQ(machine.console.row, 7);
    EXPECT_EQ(machine.console.column, 9);
}

TEST(PictureLoader, MissingFileRaises53BeforeAnyPixelChanges)
{
    Machine machine;
    machine.files.directory = test::temp_directory();
    set_screen_mode(machine.console, ScreenMode::graphics);
    fill_screen(machine.console.graphics, 6);
    try {
        load_map_picture(machine, "zarvtek1.pcx");
        // Reached only if the load does not throw; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 53);
        EXPECT_EQ(error.text(), "File not found");
    }
    EXPECT_EQ(pixel_at(machine.console.graphics, 0, 0), 6);
}

TEST(FileNames, MatchedWithoutRegardToCaseInTheCurrentDirectoryOnly)
{
    const std::string dir = test::temp_directory();
    // This and the next name differ only in case, so the test needs a file system that tells them
    // apart.
    test::write_file(dir + "/Zarvtek2.PCX", "b");
    test::write_file(dir + "/ZARVTEK2.pcx", "a");
    test::write_file(dir + "/zarvdat1.dat", "exact");
    test::write_file(dir + "/ZARVDAT1.DAT", "other");
    // Neither file has the exact name. Capitals sort before small letters, so the second letter, A
    // against a, decides.
    EXPECT_EQ(find_directory_entry(dir, "zarvtek2.pcx"), dir + "/ZARVTEK2.pcx"); // first in byte order
    EXPECT_EQ(find_directory_entry(dir, "zarvdat1.dat"), dir + "/zarvdat1.dat"); // the exact name first
    EXPECT_EQ(find_directory_entry(dir, "zarvtek3.pcx"), "");
    // A name that is empty or leads out of the directory gives error 76, apart from the 53 of a
    // file that is not there.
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
    // Goes through the shell, with quotes so that the path may contain spaces.
    ASSERT_EQ(system(("mkdir '" + dir + "/zarvtek4.pcx'").c_str()), 0);
    try {
        SystemFile::open(dir, "zarvtek4.pcx");
        ADD_FAILURE();
    } catch (const RuntimeError& error) {
        // The entry exists under a valid name, so neither 53 nor 76 fits.
        EXPECT_EQ(error.number(), 75);
    }
}

} // namespace
} // namespace zarv
