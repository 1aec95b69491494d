// The quiz's draws: ordering 120 places, and one question's choices.
#include <benchmark/benchmark.h>

#include "places/question_order.h"

namespace zarv {
namespace {

// Builds the table both benchmarks draw from: 120 places with names that all differ, numbered from
// 1 as the quiz numbers them. Both seed the generator with the same value, so repeated runs start
// from the same draws.
PlaceTable table_of_120()
{
    PlaceTable table;
    table.place_count = 120;
    for (std::size_t k = 1; k <= 120; ++k) {
        table.places[k].name = "Plaats " + std::to_string(k);
    }
    return table;
}

void build_question_order_120(benchmark::State& state)
{
    PlaceTable table = table_of_120();
    RandomGenerator generator;
    seed_random(generator, 1.5);
    for (auto _ : state) {
        // Each pass starts from zeros, the state in which reset_quiz leaves the entries it used.
        table.question_order.fill(0);
        build_question_order(generator, table);
        benchmark::DoNotOptimize(table.question_order.data());
    }
}
BENCHMARK(build_question_order_120)->Unit(benchmark::kMicrosecond);

void fill_choices_120(benchmark::State& state)
{
    const PlaceTable table = table_of_120();
    RandomGenerator generator;
    seed_random(generator, 1.5);
    int16_t place = 1;
    for (auto _ : state) {
        ChoiceSet choices;
        fill_choices(generator, table, choices, place);
        // Goes round the places: 119 gives 120, and 120 gives 1 again.
        place = static_cast<int16_t>(place % 120 + 1);
        benchmark::DoNotOptimize(choices.right_slot);
    }
}
BENCHMARK(fill_choices_120);

} // namespace
} // namespace zarv
