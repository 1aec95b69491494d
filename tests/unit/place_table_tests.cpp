/*
 * Checks how a place file is read into the table of places: the layouts it accepts, how numbers
 * are rounded, and which runtime error each bad file raises. Most tests go through one helper that
 * loads a file and copies the table's entries, which count from 1, into a plain vector to compare.
 * The tests of failures call the loader themselves, since they need the error and the state of the
 * table after it.
 */
#include <gtest/gtest.h>

#include "places/place_table.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace zarv {
namespace {

struct Expected {
    Text name;
    int16_t x, y;
};

// Returns the loaded places in order and, if asked, the count the table holds. A count of zero or
// less gives an empty vector, because the loop starts at 1.
std::vector<Expected> loaded(const Text& file, int16_t* count = nullptr)
{
    Machine machine;
    machine.files.directory = ZARV_TEST_FILES "/places";
    PlaceTable table;
    load_places(machine, table, file);
    EXPECT_TRUE(machine.files.channels.empty()) << "file 2 is closed";
    std::vector<Expected> out;
    for (int16_t k = 1; k <= table.place_count; ++k) {
        const Place& p = table.places[static_cast<std::size_t>(k)];
        out.push_back({p.name, p.x, p.y});
    }
    if (count != nullptr) {
        *count = table.place_count;
    }
    EXPECT_EQ(table.places[0].name, "");
    return out;
}

// Stands in the same namespace as Expected so that the comparison of whole vectors finds it.
bool operator==(const Expected& a, const Expected& b)
{
    return a.name == b.name && a.x == b.x && a.y == b.y;
}

const std::vector<Expected> six = {{"Marokko", 400, 60},  {"Egypte", 560, 40}, {"Kenia", 600, 200},
                                   {"Nigeria", 450, 160}, {"Ghana", 420, 180}, {"Zuid-Afrika", 520, 360}};

TEST(LoadPlaces, OnePlaceALineAndOneItemALineReadTheSame)
{
    EXPECT_EQ(loaded("six.dat"), six);
    EXPECT_EQ(loaded("SIX_SPREAD.DAT"), six);
}

TEST(LoadPlaces, QuotedNamesAndFractionsRoundHalfToEven)
{
    // Half to even takes 401.5 up to 402 but 62.5 down to 62. The last name is split in two
    // literals because the a after \x87 is a hex digit and would join the escape.
    const std::vector<Expected> expected = {{"Bonaire, Sint Eustatius", 400, 60},
                                            {"Aruba", 401, 62},
                                            {"Cura\x87"
                                             "ao",
                                             402, 62}};
    EXPECT_EQ(loaded("quoted.dat"), expected);
}

TEST(LoadPlaces, ZeroAndNegativeCountsLoadNothing)
{
    // Starts at a value neither file gives, so a count that was never stored would show.
    int16_t count = 99;
    EXPECT_TRUE(loaded("zero.dat", &count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(loaded("negative.dat", &count).empty());
    // The negative count stays in the table as read; it is not raised to 0.
    EXPECT_EQ(count, -3);
}

TEST(LoadPlaces, Failures)
{
    struct Case {
        const char* file;
        int error;
    };
    for (const Case& c : {Case{"missing.dat", 53}, Case{"eof_mark.dat", 62}, Case{"too_many.dat", 9}}) {
        Machine machine;
        machine.files.directory = ZARV_TEST_FILES "/places";
        PlaceTable table;
        try {
            load_places(machine, table, c.file);
            ADD_FAILURE() << c.file;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.file;
        }
        // Even after a failed load the count must not lead a loop past the table's end.
        EXPECT_LE(table.place_count, place_capacity) << c.file;
    }
}

TEST(LoadPlaces, TheTableHoldsExactly120Places)
{
    struct Case {
        int16_t places;
        int error; // 0: loaded
    };
    const std::string dir = test::temp_directory();
    for (const Case c : {Case{120, 0}, Case{121, 9}}) {
        std::string file = std::to_string(c.places) + "\r\n";
        for (int k = 1; k <= c.places; ++k) {
            file += "Plaats " + std::to_string(k) + "," + std::to_string(k) + ",7\r\n";
        }
        test::write_file(dir + "/count.dat", file);
        Machine machine;
        machine.files.directory = dir;
        PlaceTable table;
        try {
            load_places(machine, table, "count.dat");
            // Reached only if loading succeeded, so the case of 121 places fails here if no error
            // comes. If 120 places raise an error, the check in the catch fails against 0.
            EXPECT_EQ(c.error, 0) << c.places;
            ASSERT_EQ(table.place_count, c.places);
            EXPECT_EQ(table.places[120].name, "Plaats 120");
            EXPECT_EQ(table.places[120].x, 120);
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.places;
        }
    }
}

} // namespace
} // namespace zarv
