// The random order of the questions and the three answer choices of each.
// Every draw comes from rounded_draw, in a fixed sequence, so a seed fixes
// the whole quiz.
#pragma once

#include <cstdint>

#include "places/place_table.h"
#include "platform/random.h"
#include "platform/text.h"

namespace zarv {

struct ChoiceSet {
    int16_t right_slot = 0; // 1 = A, 2 = B, 3 = C while a question is open
    Text choice_a;
    Text choice_b;
    Text choice_c;
};

Text& choice_text(ChoiceSet& choices, int16_t slot);

// A fresh draw times m, rounded: 0 to m, with 0 and m half as likely.
int16_t rounded_draw(RandomGenerator& generator, int16_t m);

// Entries 1 to place_count become a permutation of the place numbers. The
// entries must be 0 when it starts.
void build_question_order(RandomGenerator& generator, PlaceTable& table);

// The right name in a random slot, two other names in the others.
void fill_choices(RandomGenerator& generator, const PlaceTable& table, ChoiceSet& choices, int16_t place);

// Fills `slot` with the name of a place whose text differs from the right
// name and from both other slots' texts.
void pick_distractor(RandomGenerator& generator, const PlaceTable& table, ChoiceSet& choices, int16_t slot,
                     int16_t place);

// How many different names places 1 to place_count carry, counting up to three.
int different_names_up_to_three(const PlaceTable& table);

} // namespace zarv
