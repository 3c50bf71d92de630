# Shared precompiled headers. Qt, QCoro, the standard library and GoogleTest make up most of what every
# translation unit parses, so each kind of target reuses one precompiled header instead of parsing them
# again per file (or building a header of its own per target):
#
#   core        core, feature models, benchmarks        QtCore, QtNetwork, QCoro, the standard library,
#                                                       nlohmann::json
#   ui          core_ui, feature views, App              core + QtGui, QtWidgets
#   test        model tests and their support            core + GoogleTest, QtTest
#   test_ui     widget tests                             test + QtGui, QtWidgets
#
# tallowen_use_pch(<target> <kind>) gives a target its kind's header; add_feature, add_app_test and
# add_app_bench call it, so new targets get it without edits. Only third-party headers go in: the
# project's own headers stay explicit includes, and simdjson stays in the JSON sources. nlohmann::json is in
# because a unit that merely includes it pays for its parse and for instantiating the parser its inline "_json"
# literal calls (3-5 CPU-seconds a unit in the sanitized build, and some 200 units write request bodies);
# precompiled, both are done once. Code still includes core/json/json_writer.h to use it, so that a header
# that leans on it without the include fails to build where no precompiled header is used (GCC, fuzzing).
#
# A precompiled header is used only where the compiler's settings match the ones it was built with; GCC
# also refuses it when a macro defined at its build is not defined at its use. So the owner of each header
# (tallowen_pch_<kind>, built from an empty file) links only what every target of that kind links, and a
# target with fewer definitions must not use it. -Winvalid-pch (with -Werror) turns a mismatch into an
# error, never a silent slow build.

set(TALLOWEN_PCH_CORE
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QHash> <QtCore/QList> <QtCore/QObject> <QtCore/QPointer>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QVariant>
  <QCoroTask>
  <algorithm> <chrono> <coroutine> <exception> <functional> <map> <memory> <optional> <stdexcept> <string>
  <string_view> <type_traits> <utility> <variant> <vector>
  <nlohmann/json.hpp>)
set(TALLOWEN_PCH_UI
  <QtGui/QColor> <QtGui/QFont> <QtGui/QPainter> <QtGui/QPainterPath> <QtWidgets/QApplication>
  <QtWidgets/QBoxLayout> <QtWidgets/QLabel> <QtWidgets/QWidget> <QtCore/QVariantAnimation>)
# QtTest's headers depend on QT_GUI_LIB, which the widget tests define and the model tests do not; each kind's
# header is built with its own kind's definitions, so both can hold them.
set(TALLOWEN_PCH_TEST
  <gtest/gtest.h> <QtCore/QCoreApplication> <QtCore/QDir> <QtCore/QFile> <QtCore/QTemporaryDir>
  <QtTest/QTest> <QtTest/QSignalSpy>)

set(_tl_pch_stub "${CMAKE_BINARY_DIR}/generated/pch_stub.cpp")
file(CONFIGURE OUTPUT "${_tl_pch_stub}" CONTENT "// The owner of a shared precompiled header compiles nothing else.\n")

# QtTest's targets define QT_TESTCASE_SOURCEDIR and QT_TESTCASE_BUILDDIR as absolute paths of each test's
# folder: they would make every test folder need its own precompiled header and would key the compiler
# cache on the checkout folder. The tests never use QFINDTESTDATA, so they link QtTest through this
# target, which carries its headers and library only.
add_library(tallowen_qt_test INTERFACE)
target_include_directories(tallowen_qt_test SYSTEM INTERFACE
  "$<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>")
target_compile_definitions(tallowen_qt_test INTERFACE QT_TESTLIB_LIB)
target_link_libraries(tallowen_qt_test INTERFACE "$<LINK_ONLY:Qt6::Test>")

function(_tallowen_pch_owner kind)
  set(owner tallowen_pch_${kind})
  add_library(${owner} OBJECT "${_tl_pch_stub}")
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${owner} PRIVATE ${ARGN})
  tallowen_target_defaults(${owner})
  set(headers ${TALLOWEN_PCH_CORE})
  if(kind MATCHES "ui")
    list(APPEND headers ${TALLOWEN_PCH_UI})
  endif()
  if(kind MATCHES "test")
    list(APPEND headers ${TALLOWEN_PCH_TEST})
    target_compile_options(${owner} PRIVATE ${TALLOWEN_TEST_CODE_OPTIONS})
  endif()
  target_precompile_headers(${owner} PRIVATE ${headers})
endfunction()

set(_tl_pch_core_libs Qt6::Core Qt6::Network Qt6::WebSockets QCoro6::Core QCoro6::Network)
set(_tl_pch_ui_libs Qt6::Gui Qt6::Widgets)
# On with clang (the default compiler), off with GCC and in the fuzz build (its targets differ in instrumentation).
# Clang reads a header of about 30 MB lazily and saves about a quarter of each unit's time; GCC's headers of
# 150-250 MB cost each unit several seconds of page faults and deferred instantiations, which outweighs the
# parsing they save. Without shared headers, the few targets with a small header of their own (core, core_ui,
# l10n, app_desktop) keep it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT TALLOWEN_FUZZ)
  set(_tl_shared_pch_default ON)
else()
  set(_tl_shared_pch_default OFF)
endif()
option(TALLOWEN_SHARED_PCH "Share one precompiled header per kind of target" ${_tl_shared_pch_default})
if(TALLOWEN_SHARED_PCH AND NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(TALLOWEN_SHARED_PCH OFF)
endif()
if(TALLOWEN_SHARED_PCH)
  _tallowen_pch_owner(core ${_tl_pch_core_libs})
  _tallowen_pch_owner(ui ${_tl_pch_core_libs} ${_tl_pch_ui_libs})
endif()
if(TALLOWEN_SHARED_PCH AND TALLOWEN_BUILD_TESTS)
  set(_tl_pch_test_libs GTest::gtest tallowen_qt_test)
  _tallowen_pch_owner(test ${_tl_pch_core_libs} ${_tl_pch_test_libs})
  _tallowen_pch_owner(test_ui ${_tl_pch_core_libs} ${_tl_pch_ui_libs} ${_tl_pch_test_libs})
endif()

# tallowen_use_pch(<target> core|ui|test|test_ui)
function(tallowen_use_pch target kind)
  if(NOT TALLOWEN_SHARED_PCH)
    return()
  endif()
  if(NOT TARGET tallowen_pch_${kind})
    message(FATAL_ERROR "no precompiled header of kind '${kind}'")
  endif()
  # The target's moc output (mocs_compilation.cpp) uses it too: that unit includes the target's headers of
  # meta-objects again, which include Qt's, and parsing them took it several times the tenth of a second that
  # loading the header costs an empty one.
  target_precompile_headers(${target} REUSE_FROM tallowen_pch_${kind})
endfunction()
