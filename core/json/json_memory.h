#pragma once
// What JSON parsing leaves allocated on a thread between documents, for tests and benchmarks.
#include <chrono>
#include <cstddef>

namespace tallowen {

// The text length this thread's parser and kept document storage are sized for, summed (bounded to a few MB
// whatever was read).
std::size_t jsonThreadKeptCapacity();

// The text length the storage kept from the last large parse is sized for (its parser's and its document's,
// summed): kept for the next large text until it has gone unused for a grace of a few seconds.
std::size_t jsonLargeKeptCapacity();
// The grace after which unused large storage is given back (tests and benchmarks).
void setJsonLargeKeepGrace(std::chrono::milliseconds grace);

}  // namespace tallowen
