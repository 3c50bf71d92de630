# Fuzz builds (TALLOWEN_FUZZ=ON, clang, a build folder of their own: scripts/fuzz makes it). Every first-party
# object is instrumented for libFuzzer's coverage and runs under AddressSanitizer and UBSan, so a fault in the
# parsers or the code they call is found where it happens. clang 14 miscompiles the function sanitizer's
# checks around coroutines (QCoro tasks in the API classes), so that one check is off.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TALLOWEN_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang "
                      "-DCMAKE_CXX_COMPILER=clang++ (scripts/fuzz does)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1)
add_link_options(-fsanitize=address,undefined)
