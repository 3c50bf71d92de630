#include "core/utils/allocator_policy.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tallowen {

void useReturningAllocator() {
#ifdef __GLIBC__
    // A fixed size also stops the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace tallowen
