#pragma once
// Leak check of a sanitized test program, run at the end of main while every thread of the process is
// still alive and idle. The check LeakSanitizer runs by itself at exit races the threads Qt stops during
// static destruction, and under load it took a thread's own data for a leak.
#if defined(__SANITIZE_ADDRESS__)
#define TALLOWEN_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLOWEN_HAS_LSAN 1
#endif
#endif

#ifdef TALLOWEN_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <cstring>

namespace tallowen::test {

// Whether the program was started to list its cases (--gtest_list_tests) rather than to run them.
inline bool listsCases(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    }
    return false;
}

// Runs the leak check (a leak ends the process with a failure) and passes the tests' result on.
inline int checkLeaksAndFinish(int result) {
#ifdef TALLOWEN_HAS_LSAN
    __lsan_do_leak_check();
#endif
    return result;
}

}  // namespace tallowen::test
