// The libFuzzer program of one target: TALLOWEN_FUZZ_ENTRY names it (see fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tallowen::fuzz::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tallowen::fuzz::TALLOWEN_FUZZ_ENTRY(data, size);
}
