/*
 * Checks the path from a clock reading to a usable random integer. The time becomes a
 * single-precision number of seconds, which seeds a 24-bit state; a draw advances that state and
 * returns it divided by 16777216, and a scaled draw is rounded to int16_t. The expected states are
 * exact bit patterns, so a change in the seeding or in the arithmetic shows at once.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/random.h"

namespace zarv {
namespace {

TEST(Random, WorkedExampleFromTheClock)
{
    const float t = time_of_day({0, 0, 1, 50});
    EXPECT_EQ(t, 1.5F);
    RandomGenerator generator;
    seed_random(generator, static_cast<double>(t));
    // As a double, 1.5 is 0x3FF8000000000000; its leading 16 bits, 0x3FF8, land in the upper two
    // bytes of the state, above a low byte that is still 0.
    EXPECT_EQ(generator.random_state, 0x3FF800U);
    const float r = next_random(generator);
    EXPECT_EQ(generator.random_state, 0xE3B6C3U);
    EXPECT_EQ(r, static_cast<float>(0xE3B6C3) / 16777216.0F);
    // 0xE3B6C3 is 14923459, so r is about 0.8895: times 640 it is 569.28 and gives 569, times 4 it
    // is 3.56 and gives 4.
    EXPECT_EQ(round_to_int16(static_cast<double>(r) * 640.0), 569);
    EXPECT_EQ(round_to_int16(static_cast<double>(r) * 4.0), 4);
}

TEST(Random, SeedZeroGivesStateZeroAndTheIncrementAsFirstDraw)
{
    RandomGenerator generator;
    seed_random(generator, static_cast<double>(time_of_day({0, 0, 0, 0})));
    EXPECT_EQ(generator.random_state, 0U);
    // The numerator is below 2^24, so a float holds the quotient exactly and the comparison in
    // double loses nothing.
    EXPECT_DOUBLE_EQ(next_random(generator), 12820163.0 / 16777216.0);
}

TEST(Random, SeedingKeepsTheLowByteAndSameSeedsRepeat)
{
    RandomGenerator a;
    a.random_state = 0x1234AB;
    seed_random(a, 1.5);
    // The old AB survives, so a seed alone does not fix the sequence; b and c below repeat because
    // both start from a fresh generator.
    EXPECT_EQ(a.random_state, 0x3FF8ABU);

    RandomGenerator b;
    RandomGenerator c;
    const double seed = static_cast<double>(time_of_day({13, 45, 7, 31}));
    seed_random(b, seed);
    seed_random(c, seed);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(next_random(b), next_random(c));
    }
}

TEST(Random, TimeOfDayIsTheNearestSinglePrecisionValue)
{
    // Above 32768 s the spacing is 1/256 s: the hundredths are not kept exactly.
    EXPECT_EQ(time_of_day({23, 59, 59, 99}), static_cast<float>(8639999.0 / 100.0));
    // 0.01 s is 2.56 steps of 1/256, so the nearest float is 43200 + 3/256, which is
    // 43200.01171875.
    EXPECT_EQ(time_of_day({12, 0, 0, 1}), static_cast<float>(4320001.0 / 100.0));
}

struct RoundingCase {
    double value;
    int16_t expected;
};

class Rounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(Rounding, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(round_to_int16(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rounding,
                         testing::Values(RoundingCase{2.5, 2}, RoundingCase{3.5, 4}, RoundingCase{-2.5, -2},
                                         RoundingCase{-3.5, -4}, RoundingCase{2.4999, 2}, RoundingCase{2.5001, 3},
                                         RoundingCase{(1.0 / 256) * 640, 2}, RoundingCase{0.375 * 4, 2},
                                         RoundingCase{0.625 * 4, 2}, RoundingCase{0.875 * 4, 4},
                                         RoundingCase{(16777215.0 / 16777216.0) * 640, 640}, RoundingCase{0.0, 0},
                                         RoundingCase{-32768.5, -32768}, RoundingCase{32767.4, 32767}),
                         [](const testing::TestParamInfo<RoundingCase>& param) {
                             // "3_2p5_to_2": the case's place, the value and the result, as a test name can hold them.
                             std::string name = std::to_string(param.index) + "_";
                             char value[32];
                             std::snprintf(value, sizeof value, "%.9g", param.param.value);
                             for (const char* c = value; *c != '\0'; ++c) {
                                 // Googletest takes letters, digits and underscores in these
                                 // names, so -3.5 is written m3p5.
                                 name += *c == '.' ? 'p' : *c == '-' ? 'm' : *c == '+' ? '_' : *c;
                             }
                             return name + "_to_" + (param.param.expected < 0 ? "m" : "") +
                                    std::to_string(std::abs(param.param.expected));
                         });

TEST(Rounding, OutsideTheRangeRaisesOverflow)
{
    // 32767.5 is a tie whose even neighbour, 32768, is one past the range.
    for (const double value : {32767.5, -32769.0, 1e300, 40000.0}) {
        try {
            round_to_int16(value);
            ADD_FAILURE() << value;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 6);
            EXPECT_EQ(error.text(), "Overflow");
        }
    }
}

TEST(Random, DrawsTimesAnIntegerAreExactInDoublePrecision)
{
    // r * 4 == 1.5 exactly for r = 0.375; in single precision products near a
    // half may round the other way, so the product is formed in double.
    const float r = 6291456.0F / 16777216.0F;
    EXPECT_EQ(static_cast<double>(r) * int16_to_real(4), 1.5);
}

} // namespace
} // namespace zarv
