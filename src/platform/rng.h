#pragma once
// The one random generator type of the game. The arithmetic is our own over the raw
// 64-bit output, so a seed gives the same game with every standard library.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quelm {

class Rng {
public:
    explicit Rng(uint64_t seed = 0x5eed) { seed_with(seed); }

    void seed_with(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t next_u64();
    // Inclusive at both ends; a > b swaps them.
    int64_t randi_range(int64_t a, int64_t b);
    // Uniform in [0, 1).
    double randf();
    double randf_range(double a, double b) { return a + (b - a) * randf(); }
    // Uniform index in [0, n); n must be > 0.
    size_t index(size_t n);
    // A generator for a sub-system, seeded from this one (a level, the world, a pop-up).
    Rng derive() { return Rng(next_u64()); }

    template <class T>
    std::optional<T> pick(const std::vector<T>& v) {
        if (v.empty()) return std::nullopt;
        return v[index(v.size())];
    }
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[index(i)]);
    }

private:
    uint64_t seed_ = 0;
    uint64_t state_ = 0;
};

// A seed from the clock, for runs without --seed.
uint64_t clock_seed();

}  // namespace quelm
