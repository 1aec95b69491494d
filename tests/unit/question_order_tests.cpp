#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "places/question_order.h"

namespace zarv {
namespace {

PlaceTable table_of(const std::vector<Text>& names)
{
    PlaceTable table;
    table.place_count = static_cast<int16_t>(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        table.places[k + 1].name = names[k];
    }
    return table;
}

RandomGenerator seeded(double seed)
{
    RandomGenerator generator;
    seed_random(generator, seed);
    return generator;
}

TEST(RoundedDraw, SpreadsOverZeroToM)
{
    RandomGenerator generator = seeded(1.5);
    // The worked example: the first draw 0.8895... times 4 rounds to 4.
    EXPECT_EQ(rounded_draw(generator, 4), 4);
    std::array<int, 5> counts{};
    for (int i = 0; i < 80000; ++i) {
        ++counts[static_cast<std::size_t>(rounded_draw(generator, 4))];
    }
    // 1/8, 1/4, 1/4, 1/4, 1/8 of the draws.
    EXPECT_NEAR(counts[0], 10000, 600);
    EXPECT_NEAR(counts[2], 20000, 800);
    EXPECT_NEAR(counts[4], 10000, 600);
    EXPECT_EQ(rounded_draw(generator, 0), 0);
}

TEST(QuestionOrder, IsAPermutationForEveryCount)
{
    for (int16_t n = 1; n <= 120; ++n) {
        PlaceTable table;
        table.place_count = n;
        RandomGenerator generator = seeded(n * 17.25);
        build_question_order(generator, table);
        std::vector<int16_t> order(table.question_order.begin() + 1, table.question_order.begin() + 1 + n);
        std::sort(order.begin(), order.end());
        for (int16_t k = 1; k <= n; ++k) {
            ASSERT_EQ(order[static_cast<std::size_t>(k - 1)], k) << "count " << n;
        }
        for (std::size_t k = static_cast<std::size_t>(n) + 1; k <= 120; ++k) {
            ASSERT_EQ(table.question_order[k], 0);
        }
    }
}

// The order as drawn by looking through entries 1 to k for every draw.
void scanned_order(RandomGenerator& generator, PlaceTable& table)
{
    for (int16_t k = 1; k <= table.place_count; ++k) {
        int16_t candidate = 0;
        bool taken = true;
        while (taken) {
            candidate = rounded_draw(generator, table.place_count);
            taken = false;
            for (int16_t i = 1; i <= k; ++i) {
                taken = taken || table.question_order[static_cast<std::size_t>(i)] == candidate;
            }
        }
        table.question_order[static_cast<std::size_t>(k)] = candidate;
    }
}

TEST(QuestionOrder, DrawsAsLookingThroughTheEntriesSoFar)
{
    // From a cleared order and from one left by a longer list, which holds
    // other numbers where a draw is still to come; the generator must end
    // where the scan leaves it too.
    for (int16_t n = 1; n <= 120; ++n) {
        for (const bool left_over : {false, true}) {
            PlaceTable expected;
            if (left_over) {
                for (std::size_t k = 1; k <= 120; ++k) {
                    expected.question_order[k] = static_cast<int16_t>(121 - k);
                }
            }
            expected.place_count = n;
            PlaceTable actual = expected;
            RandomGenerator reference = seeded(n * 3.75);
            RandomGenerator generator = seeded(n * 3.75);
            scanned_order(reference, expected);
            build_question_order(generator, actual);
            ASSERT_EQ(actual.question_order, expected.question_order) << "count " << n << ", left over " << left_over;
            ASSERT_EQ(next_random(generator), next_random(reference)) << "count " << n;
        }
    }
}

TEST(QuestionOrder, TheLastPlaceTendsToComeLater)
{
    // With two places, place 1 is asked first in two runs out of three.
    int place_1_first = 0;
    const int runs = 30000;
    RandomGenerator generator = seeded(43210.25);
    for (int run = 0; run < runs; ++run) {
        PlaceTable table;
        table.place_count = 2;
        build_question_order(generator, table);
        place_1_first += table.question_order[1] == 1 ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(place_1_first) / runs, 2.0 / 3.0, 0.01);
}

TEST(Choices, ThreeDifferentTextsWithTheRightOneInItsSlot)
{
    const PlaceTable table = table_of({"Oslo", "Bern", "Rome", "Bern", "oslo", "Wenen"});
    RandomGenerator generator = seeded(777.77);
    std::array<int, 4> slots{};
    for (int i = 0; i < 3000; ++i) {
        const auto place = static_cast<int16_t>(1 + i % 6);
        ChoiceSet choices;
        fill_choices(generator, table, choices, place);
        ++slots[static_cast<std::size_t>(choices.right_slot)];
        const std::set<Text> texts = {choices.choice_a, choices.choice_b, choices.choice_c};
        ASSERT_EQ(texts.size(), 3U);
        ASSERT_EQ(choice_text(choices, choices.right_slot), table.places[static_cast<std::size_t>(place)].name);
        // The other Bern is never offered when Bern is asked.
        if (place == 2 || place == 4) {
            ASSERT_EQ(std::count(texts.begin(), texts.end(), "Bern"), 1);
        }
    }
    EXPECT_EQ(slots[0], 0);
    EXPECT_NEAR(slots[1], 1000, 100);
    EXPECT_NEAR(slots[2], 1000, 100);
    EXPECT_NEAR(slots[3], 1000, 100);
}

TEST(Choices, TheFirstDistractorAvoidsAnOldTextInTheSecondSlot)
{
    // After an abandoned question the choices keep their texts. With three
    // names, the old text standing in the slot filled second is refused for the
    // first, so the first distractor is the one name left.
    const PlaceTable table = table_of({"Lima", "Quito", "Bogota"});
    for (double seed = 1; seed < 200; seed += 1) {
        RandomGenerator generator = seeded(seed);
        ChoiceSet choices{0, "Bogota", "Quito", "Bogota"};
        fill_choices(generator, table, choices, 1);
        const Text& first = choice_text(choices, choices.right_slot == 1 ? 2 : 1);
        const Text& old_second = choices.right_slot == 3 ? Text("Quito") : Text("Bogota");
        EXPECT_NE(first, old_second) << seed;
        const std::set<Text> texts = {choices.choice_a, choices.choice_b, choices.choice_c};
        ASSERT_EQ(texts.size(), 3U) << seed;
    }
}

TEST(Choices, AnEmptyNameIsAValidAnswer)
{
    const PlaceTable table = table_of({"", "Parijs", "Madrid"});
    RandomGenerator generator = seeded(5.5);
    ChoiceSet choices;
    fill_choices(generator, table, choices, 1);
    EXPECT_EQ(choice_text(choices, choices.right_slot), "");
}

TEST(Choices, CountingDifferentNames)
{
    EXPECT_EQ(different_names_up_to_three(table_of({})), 0);
    EXPECT_EQ(different_names_up_to_three(table_of({"A", "B", "A", "B"})), 2);
    EXPECT_EQ(different_names_up_to_three(table_of({"A", "a", "A "})), 3);
}

} // namespace
} // namespace zarv
