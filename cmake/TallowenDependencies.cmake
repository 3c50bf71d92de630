# Every third-party dependency is found here once; targets link the imported names.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network WebSockets DBus Svg Test Concurrent Pdf)
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
find_package(Qt6Keychain REQUIRED)
find_package(simdjson REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
# Deflate for the pictures written a band of rows at a time.
find_package(ZLIB REQUIRED)
find_package(Backward CONFIG QUIET PATHS /usr/lib/backward /usr/lib/x86_64-linux-gnu/cmake/backward)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBDW IMPORTED_TARGET libdw)
# Audio and video of the file preview: the headers at build time; the library is opened when first played.
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET GLOBAL mpv)
# Markdown to HTML: cmark-gfm; its extensions library ships without a pkg-config file.
pkg_check_modules(CMARK_GFM REQUIRED IMPORTED_TARGET GLOBAL libcmark-gfm)
find_library(CMARK_GFM_EXTENSIONS_LIBRARY NAMES cmark-gfm-extensions REQUIRED)
# HTML5 parsing of task descriptions: gumbo.
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET GLOBAL gumbo)
# Whether an X11 compositing manager runs (popovers are drawn opaque without one); optional.
pkg_check_modules(XCB IMPORTED_TARGET GLOBAL xcb)
if(TALLOWEN_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TALLOWEN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
