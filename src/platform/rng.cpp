/*
 * Steps a 64-bit state and mixes it into each output; the bounded draws all go through next_u64,
 * so results depend on the seed and the order of calls.
 */
#include "platform/rng.h"

#include <chrono>

namespace quelm {

void Rng::seed_with(uint64_t seed) {
    seed_ = seed;
    state_ = seed;
}

// splitmix64: small, fast, and every 64-bit state is valid.
uint64_t Rng::next_u64() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// For n = 10 the largest 64-bit value leaves remainder 5, so limit drops that uneven tail and the
// remainders stay equally likely. With n of 0 or 1 the state does not advance.
size_t Rng::index(size_t n) {
    if (n <= 1) return 0;
    // Rejection sampling keeps the draw unbiased.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % n);
    uint64_t r;
    do r = next_u64(); while (r >= limit);
    return static_cast<size_t>(r % n);
}

// Unsigned subtraction cannot overflow: -5 to 5 gives span 10 and index(11). The full range
// returns early because span + 1 would wrap to 0.
int64_t Rng::randi_range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    if (span == UINT64_MAX) return static_cast<int64_t>(next_u64());
    return static_cast<int64_t>(static_cast<uint64_t>(a) + index(span + 1));
}

double Rng::randf() { return static_cast<double>(next_u64() >> 11) * (1.0 / 9007199254740992.0); }

uint64_t clock_seed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace quelm
