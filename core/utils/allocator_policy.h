#pragma once
// How the process's allocator treats large blocks, set once at start-up (the application's entry, and the
// benchmarks that measure its memory as it runs).

namespace tallowen {

// Blocks of a megabyte or more (a reply's text, its parsed document, a picture) are mapped on their own and
// given back to the system when freed. The C library otherwise raises that size to each large block freed,
// so that after the first large reply the next ones were carved from the threads' heaps, and what they left
// there when freed stayed with the process: some 20 MB after a list of 10,000 tasks.
void useReturningAllocator();

}  // namespace tallowen
