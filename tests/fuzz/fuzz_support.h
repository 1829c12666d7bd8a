#pragma once
// What every fuzz target shares: a scratch user folder (in memory where the machine has
// one), the shipped data loaded once, and the check that a target ended as it should.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/services.h"

namespace quelm::fuzz {

// The scratch folder of this process, emptied of everything but the given file.
std::string user_dir();
void clear_user_dir();
// Writes the input as `name` in the user folder.
void put_file(const std::string& name, const uint8_t* data, size_t size);
// Services on the shipped data, headless, quiet, seeded, loaded once per process.
Services& services();
// Stops the run with a named fault (libFuzzer keeps the input).
[[noreturn]] void fail(const std::string& what);

}  // namespace quelm::fuzz
