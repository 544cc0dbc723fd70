#pragma once
// The engine's one random generator; seeded from --seed so runs repeat exactly.
#include <cstdint>
#include <random>

namespace dusk {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // [min, max): the maximum is excluded; min when the range is empty.
    int range(int min, int max);
    // [min, max]: both ends included.
    float range(float min, float max);
    // [0, 1]
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

}  // namespace dusk
