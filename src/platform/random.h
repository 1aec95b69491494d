// The pseudo-random generator, its seeding from the time of day, and the
// rounding by which every draw becomes a 16-bit integer.
#pragma once

#include <cstdint>

namespace zarv {

// A reading of the system clock, as the host gives it.
struct ClockReading {
    int hours = 0;      // 0 to 23
    int minutes = 0;    // 0 to 59
    int seconds = 0;    // 0 to 59
    int hundredths = 0; // 0 to 99
};

struct RandomGenerator {
    // 24 bits in a 32-bit word; seeding replaces bits 8 to 23 only.
    uint32_t random_state = 0x050000;
};

// Seconds since midnight, the single-precision value nearest to n / 100.
float time_of_day(const ClockReading& clock);

// Bits 8 to 23 of the state become the XOR of the two high-order 16-bit
// words of the seed's IEEE double.
void seed_random(RandomGenerator& generator, double seed);

// Advances the state, then returns state / 2^24, in [0, 1).
float next_random(RandomGenerator& generator);

double int16_to_real(int16_t value);

// To the nearest integer, halves to the even neighbour; raises 6 outside the
// signed 16-bit range.
int16_t round_to_int16(double value);

} // namespace zarv
