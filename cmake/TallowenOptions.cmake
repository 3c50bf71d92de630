# Build settings. The service address is fixed when the program is built.
set(TALLOWEN_STANDIN_PORT "39217" CACHE STRING "Port of the local stand-in service used by the default build")
set(TALLOWEN_BASE_URL "" CACHE STRING
    "Base address of the Tallowen service (https for a real build); empty: the stand-in on TALLOWEN_STANDIN_PORT")
# The web application (for "Open on the web") and the public web site (the sign-up form's terms and privacy
# pages); empty: the service's address, where the stand-in plays both.
set(TALLOWEN_WEB_URL "" CACHE STRING "Base address of the Tallowen web application; empty: the service's")
set(TALLOWEN_SITE_URL "" CACHE STRING "Base address of the service's public web site; empty: the service's")
# The defaults follow the port whenever it changes, not only at the first configure.
if(TALLOWEN_BASE_URL STREQUAL "")
  set(TALLOWEN_BASE_URL "http://127.0.0.1:${TALLOWEN_STANDIN_PORT}")
endif()
if(TALLOWEN_WEB_URL STREQUAL "")
  set(TALLOWEN_WEB_URL "${TALLOWEN_BASE_URL}")
endif()
if(TALLOWEN_SITE_URL STREQUAL "")
  set(TALLOWEN_SITE_URL "${TALLOWEN_BASE_URL}")
endif()
option(TALLOWEN_WERROR "Treat compiler warnings as errors" OFF)
option(TALLOWEN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TALLOWEN_BUILD_TESTS "Build the tests" ON)
option(TALLOWEN_BUILD_BENCH "Build the benchmarks" ON)
# Most benchmarks drive the client against the stand-in through the tests' support library.
if(TALLOWEN_BUILD_BENCH AND NOT TALLOWEN_BUILD_TESTS)
  message(FATAL_ERROR "The benchmarks use the tests' support library: configure with -DTALLOWEN_BUILD_TESTS=ON "
                      "(and build only the benchmark targets), or with -DTALLOWEN_BUILD_BENCH=OFF.")
endif()
# The project's own libraries (core, core_ui, l10n, the features, app_desktop) as shared objects. Every test
# program links most of the application; linked statically, each sanitized program carried its own copy (over
# 300 MB apiece, some 17 GB for the whole test build). Shared, the code is on disk once and each program holds
# only its tests. The test command turns it on; the application's own build keeps the libraries static.
option(TALLOWEN_SHARED_LIBS "Build the project's libraries as shared libraries" OFF)
if(TALLOWEN_SHARED_LIBS)
  set(TALLOWEN_LIBRARY_TYPE SHARED)
  # Calls and vtable entries bind to the library's own functions when it is linked, not by a symbol search at
  # each start: without it a desktop test program spent about a second in the dynamic loader per test case.
  # Functions only; data (statics of inline functions, template members) still resolves to one copy.
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
  # Inline member functions (the instances of Qt's, the standard library's and the project's class templates
  # that every unit compiles) are not exported: each library calls its own copy already (above), and
  # exported they made most of a library's dynamic symbols (libapp_desktop.so: 117,000 of 127,000), which
  # every link of a test program and every start of one read. Statics of those functions stay exported,
  # one copy. A compile option, not the target property, so that the precompiled headers match.
  add_compile_options(-fvisibility-inlines-hidden)
else()
  set(TALLOWEN_LIBRARY_TYPE STATIC)
  # A program records only the shared objects it calls into, so none is loaded and relocated at start for
  # nothing; GNU hash tables only (the loader reads no other) and the linker's tightened tables. Left out of
  # the shared build, whose test programs may hold a library only for what it registers when loaded.
  add_link_options(LINKER:--as-needed LINKER:--hash-style=gnu LINKER:-O1)
endif()

# ccache, keyed independently of the checkout folder: paths under the source root are rewritten to
# relative ones and the working directory is not hashed, so a clean clone in another folder reuses the
# cache of the last build on the same machine. The sloppiness lets precompiled headers be cached. Depend
# mode takes the headers of a unit from the compiler's own dependency file, so a miss (every unit of a
# cold build) costs no extra run of the preprocessor.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher "${CMAKE_BINARY_DIR}/ccache-launcher")
  # A precompiled header holds the paths of the folder it was built in. So it is built without the cache (a
  # copy from another folder would point there), and a unit that uses one is keyed by the headers it was made
  # of, not by the header's bytes or its folder. With clang the unit's dependency file lists those headers.
  # GCC's does not: the launcher writes the sum of their contents beside the header (".gch.sum", from the
  # header's own dependency file) and ccache keys the unit by that sum instead of the header's bytes.
  #
  # CMake's unity sources include their files by absolute path, so their text (which ccache hashes) names the
  # checkout folder and a unity unit never hit the cache of another folder. The launcher compiles a copy beside
  # each that includes them by their path under the source root (found through the root's include directory,
  # which every target has), and ccache keys the unit by that folder-free text and the included files' contents.
  file(CONFIGURE OUTPUT "${launcher}" @ONLY CONTENT [=[#!/bin/sh
pch=""
after=""
out=""
depfile=""
src=""
prev=""
for arg in "$@"; do
  case "$prev" in
    -o) out="$arg" ;;
    -MF) depfile="$arg" ;;
    -c) src="$arg" ;;
  esac
  prev="$arg"
  case "$arg" in
    -emit-pch) exec "$@" ;;
    -include-pch) after=1; continue ;;
    -Xclang) continue ;;
  esac
  if [ -n "$after" ]; then pch="$arg"; after=""; fi
done
case "$out" in
  *.gch)
    rm -f "$out.sum"
    "$@" || exit $?
    if [ -n "$depfile" ] && [ -f "$depfile" ]; then
      sed -e 's/^[^:]*://' -e 's/\\$//' "$depfile" | tr -s ' ' '\n' | sed '/^$/d' | xargs cat | sha256sum >"$out.sum.tmp" &&
        mv "$out.sum.tmp" "$out.sum"
    fi
    exit 0 ;;
esac
case "$src" in
  */Unity/unity_*_cxx.cxx)
    unity="${src%.cxx}.relative.cxx"
    sed 's|^#include "@PROJECT_SOURCE_DIR@/|#include "|' "$src" >"$unity.tmp" || exit $?
    if cmp -s "$unity.tmp" "$unity"; then rm -f "$unity.tmp"; else mv "$unity.tmp" "$unity"; fi
    for arg do
      shift
      [ "$arg" = "$src" ] && arg="$unity"
      set -- "$@" "$arg"
    done ;;
esac
if [ -n "$pch" ]; then
  export CCACHE_IGNOREHEADERS="$pch:${pch#@CMAKE_BINARY_DIR@/}"
  # The header beside it comes after -Xclang, where ccache keeps full paths: name it from the build folder,
  # the compiler's working folder.
  header="${pch%.pch}"
  for arg do
    shift
    [ "$arg" = "$header" ] && arg="${header#@CMAKE_BINARY_DIR@/}"
    set -- "$@" "$arg"
  done
fi
CCACHE_BASEDIR="@PROJECT_SOURCE_DIR@" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1 \
CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime,file_stat_matches" \
exec "@CCACHE_PROGRAM@" "$@"
]=])
  file(CHMOD "${launcher}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  set(CMAKE_C_COMPILER_LAUNCHER "${launcher}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${launcher}")
endif()
# Clang writes the time of its making into a precompiled header, which would make every unit that uses one
# miss the cache.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
# Objects, debug information and __FILE__ name sources relative to the root, whatever the folder.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

# Unity builds of the tests (see add_app_test) and of the libraries of TALLOWEN_UNITY_LIBRARIES (see
# tallowen_unity_libraries). Switch them off to see a compiler message against its own file.
option(TALLOWEN_UNITY_BUILD "Compile test programs in batches and the listed libraries by folder (unity build)" ON)

# Test cases that ctest runs in one process of their program (cmake/TallowenTestCases.cmake): a sanitized test
# program costs 0.1-0.5 CPU-seconds to start and end, which one process per case paid 2,800 times a run.
set(TALLOWEN_TEST_BATCH 24 CACHE STRING "Test cases of a program that ctest runs in one process")

# Linking: Debian's lld when it is there; it links the large test programs several times faster than ld.bfd.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TALLOWEN_HAS_LLD)
if(TALLOWEN_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The Debug configuration's level of debug information (-g<level>).
macro(tallowen_debug_level level)
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g[0-9]?( |$)" "\\1-g${level}\\2" CMAKE_${lang}_FLAGS_DEBUG "${CMAKE_${lang}_FLAGS_DEBUG}")
  endforeach()
endmacro()

# Line tables only (-g1): sanitizer reports and backtraces keep their files and lines, without the variable
# and type information a debugger needs. About a tenth less compile time and a quarter smaller objects;
# the test command uses it, a build for debugging leaves it off.
option(TALLOWEN_LINE_TABLES_ONLY "Debug information of lines only (-g1)" OFF)
if(TALLOWEN_LINE_TABLES_ONLY)
  tallowen_debug_level(1)
  # The tests' and benchmarks' own code goes without: GoogleTest names a failed check by the file and line its
  # macro wrote, and a sanitizer's report names a test's functions by their symbols; the lines that report is
  # read for are the application's, in the libraries, which keep them. About an eighth less compile time for a
  # test program. tests/ and bench/ add these options to every target of theirs.
  set(TALLOWEN_TEST_CODE_OPTIONS -g0)
endif()
# No debug information at all (-g0), the test command's choice: a sanitizer's report still names each frame's
# function, from the symbols, but not its file and line. The line tables were about a tenth of every library
# unit's compile time under the sanitizers, some 200 CPU-seconds of a cold build. To read the lines of a
# report, build without it (the line tables above, or full debug information).
option(TALLOWEN_NO_DEBUG_INFO "No debug information (-g0): reports name functions, not lines" OFF)
if(TALLOWEN_NO_DEBUG_INFO)
  tallowen_debug_level(0)
  set(TALLOWEN_TEST_CODE_OPTIONS -g0)
endif()

if(TALLOWEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Clang's check of calls through function pointers (GCC has none) puts each function's type in front of
  # its code; clang 14 cannot emit that for the inline functions of coroutine frames ("Cannot represent a
  # difference across sections"), so it stays off.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fno-sanitize=function)
    # Every function with a local can put its frame on the sanitizer's fake stack, so that a use of a local
    # after its function returned (a closure made in a page's rebuild and run when a row is bound later) is
    # reported. It is the run's option (detect_stack_use_after_return in ASAN_OPTIONS) that turns the check
    # on; scripts/test turns it on.
    add_compile_options(-fsanitize-address-use-after-return=runtime)
  endif()
endif()
