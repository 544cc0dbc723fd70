/*
 * Draws whole numbers and floats from one shared generator, so a draw of either sort changes what
 * the next gives.
 */
#include "engine/core/random.h"

namespace dusk {

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes its upper bound: range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<std::int64_t> d(min, static_cast<std::int64_t>(max) - 1);
    return static_cast<int>(d(gen_));
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 bits of mantissa, mapped onto a closed interval.
    std::uint64_t bits = gen_() >> 40;
    double t = static_cast<double>(bits) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (max - min) * t);
}

}  // namespace dusk
