#pragma once
// What JSON parsing leaves allocated on a thread between documents, for tests and benchmarks.
#include <cstddef>

namespace tallowen {

// The text length this thread's parser and kept document storage are sized for, summed (bounded to a few MB
// whatever was read).
std::size_t jsonThreadKeptCapacity();

}  // namespace tallowen
