// The linear congruential generator (modulus 2^24) and half-to-even rounding.
#include "platform/random.h"

#include <cmath>
#include <cstring>

#include "platform/errors.h"

namespace zarv {

namespace {
// Seconds from a clock reading can serve as a seed, which reshapes the caller's generator state
// before draws step it. The low state byte survives seeding, so the same seed can give another
// sequence after earlier draws.
constexpr uint32_t multiplier = 0xFD43FD;
constexpr uint32_t increment = 0xC39EC3;
constexpr uint32_t state_mask = 0xFFFFFF;
} // namespace

float time_of_day(const ClockReading& clock)
{
    const long n = ((clock.hours * 60L + clock.minutes) * 60L + clock.seconds) * 100L + clock.hundredths;
    return static_cast<float>(static_cast<double>(n) / 100.0);
}

void seed_random(RandomGenerator& generator, double seed)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    const auto w2 = static_cast<uint32_t>((bits >> 32) & 0xFFFF);
    const auto w3 = static_cast<uint32_t>((bits >> 48) & 0xFFFF);
    // Seed 1.0 has high words 0x3FF0 and 0x0000, so state 0x050000 becomes 0x3FF000.
    generator.random_state = (generator.random_state & 0xFF) | ((w2 ^ w3) << 8);
}

float next_random(RandomGenerator& generator)
{
    // 64-bit product: the state and the multiplier have 24 bits each.
    const uint64_t next = static_cast<uint64_t>(generator.random_state) * multiplier + increment;
    generator.random_state = static_cast<uint32_t>(next) & state_mask;
    // A float holds 24 bits exactly, so even the largest state stays below 1.
    return static_cast<float>(generator.random_state) / 16777216.0F;
}

double int16_to_real(int16_t value)
{
    return static_cast<double>(value);
}

int16_t round_to_int16(double value)
{
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    // 2.5 stays 2, 3.5 becomes 4, and -2.5 floors to -3, which is odd, and becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) {
        rounded += 1.0;
    }
    // Negated so that NaN raises too; 32767.5 has become 32768 by now.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        raise_error(ErrorCode::overflow);
    }
    return static_cast<int16_t>(rounded);
}

} // namespace zarv
