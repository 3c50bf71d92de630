# Build settings. The service address is fixed when the program is built.
set(TALLOWEN_STANDIN_PORT "39217" CACHE STRING "Port of the local stand-in service used by the default build")
set(TALLOWEN_BASE_URL "http://127.0.0.1:${TALLOWEN_STANDIN_PORT}" CACHE STRING
    "Base address of the Tallowen service (https for a real build)")
option(TALLOWEN_WERROR "Treat compiler warnings as errors" OFF)
option(TALLOWEN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TALLOWEN_BUILD_TESTS "Build the tests" ON)
option(TALLOWEN_BUILD_BENCH "Build the benchmarks" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(TALLOWEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
