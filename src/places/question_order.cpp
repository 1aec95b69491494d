// Question order and answer choices.
#include "places/question_order.h"

#include <array>

namespace zarv {

Text& choice_text(ChoiceSet& choices, int16_t slot)
{
    switch (slot) {
    case 1: return choices.choice_a;
    case 2: return choices.choice_b;
    default: return choices.choice_c;
    }
}

int16_t rounded_draw(RandomGenerator& generator, int16_t m)
{
    // The product has at most 31 significant bits: exact in double precision.
    return round_to_int16(static_cast<double>(next_random(generator)) * int16_to_real(m));
}

void build_question_order(RandomGenerator& generator, PlaceTable& table)
{
    const int16_t count = table.place_count;
    auto& order = table.question_order;
    // A draw is refused when it equals any of entries 1 to k: the places
    // drawn so far, kept here to be looked up at once, and what entry k holds
    // before it is drawn (0, so that 0 is never a question).
    std::array<bool, place_capacity + 1> drawn{};
    for (int16_t k = 1; k <= count; ++k) {
        const int16_t before = order[static_cast<std::size_t>(k)];
        int16_t candidate = 0;
        do {
            candidate = rounded_draw(generator, count);
        } while (candidate == before || drawn[static_cast<std::size_t>(candidate)]);
        order[static_cast<std::size_t>(k)] = candidate;
        drawn[static_cast<std::size_t>(candidate)] = true;
    }
}

void fill_choices(RandomGenerator& generator, const PlaceTable& table, ChoiceSet& choices, int16_t place)
{
    int16_t slot = 0;
    do {
        slot = rounded_draw(generator, 4);
    } while (slot > 3 || slot < 1);
    choices.right_slot = slot;
    choice_text(choices, slot) = table.places[static_cast<std::size_t>(place)].name;
    const int16_t first = slot == 1 ? 2 : 1;
    const int16_t second = slot == 3 ? 2 : 3;
    pick_distractor(generator, table, choices, first, place);
    pick_distractor(generator, table, choices, second, place);
}

void pick_distractor(RandomGenerator& generator, const PlaceTable& table, ChoiceSet& choices, int16_t slot,
                     int16_t place)
{
    const Text& right = table.places[static_cast<std::size_t>(place)].name;
    const int16_t other1 = slot == 1 ? 2 : 1;
    const int16_t other2 = slot == 3 ? 2 : 3;
    for (;;) {
        const int16_t d = rounded_draw(generator, table.place_count);
        if (d == 0) {
            continue;
        }
        const Text& candidate = table.places[static_cast<std::size_t>(d)].name;
        // The slot filled second may still hold a text from before this
        // question: the first distractor must differ from it too.
        if (candidate == right || candidate == choice_text(choices, other1) ||
            candidate == choice_text(choices, other2)) {
            continue;
        }
        choice_text(choices, slot) = candidate;
        return;
    }
}

int different_names_up_to_three(const PlaceTable& table)
{
    const Text* seen[3] = {};
    int found = 0;
    for (int16_t k = 1; k <= table.place_count && found < 3; ++k) {
        const Text& name = table.places[static_cast<std::size_t>(k)].name;
        bool fresh = true;
        for (int i = 0; i < found; ++i) {
            fresh = fresh && *seen[i] != name;
        }
        if (fresh) {
            seen[found++] = &name;
        }
    }
    return found;
}

} // namespace zarv
