/*
 * Writes date-times as ISO text and, on Linux, asks the kernel to back large memory blocks with
 * huge pages.
 */
#include "core/utils/record.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/json/iso_date.h"

namespace tallowen::record_detail {

QString fieldText(const QDateTime& v) {
    return formatIsoDateTime(v);
}

void preferHugePages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = 2u << 20;
    if (bytes < kHugePage) return;  // it could hold no huge page
    constexpr std::uintptr_t kPage = 4096;
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    // madvise needs a page-aligned start, so the range shrinks to whole pages inside the block: an
    // address of 4100 begins at 8192. A failure is ignored since this is only a hint.
    const std::uintptr_t begin = (at + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (at + bytes) & ~(kPage - 1);
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace tallowen::record_detail
