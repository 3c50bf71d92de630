# Shared settings of every first-party target.
function(tallowen_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  # No <target>_EXPORTS definition on shared libraries: nothing reads it, and without it a unit compiles the same
  # in a static and a shared build, so both share the compiler cache.
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  if(TALLOWEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Adds every immediate sub-folder of DIR that has a CMakeLists.txt, in name order.
function(tallowen_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}"
       "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt")
      add_subdirectory("${dir}/${child}")
    endif()
  endforeach()
endfunction()

# add_feature(<area> MODEL_SOURCES ... VIEW_SOURCES ... [MODEL_LIBS ...] [VIEW_LIBS ...])
# Creates <area>_model (data + application; core only, no QtWidgets) and, when it has
# sources, <area>_view (presentation; links the model and core_ui).
function(add_feature area)
  cmake_parse_arguments(F "" "" "MODEL_SOURCES;VIEW_SOURCES;MODEL_LIBS;VIEW_LIBS" ${ARGN})
  add_library(${area}_model ${TALLOWEN_LIBRARY_TYPE} ${F_MODEL_SOURCES})
  target_link_libraries(${area}_model PUBLIC core ${F_MODEL_LIBS})
  target_include_directories(${area}_model PUBLIC "${PROJECT_SOURCE_DIR}")
  tallowen_target_defaults(${area}_model)
  tallowen_use_pch(${area}_model core)
  set_property(GLOBAL APPEND PROPERTY TALLOWEN_MODEL_TARGETS ${area}_model)
  if(F_VIEW_SOURCES)
    add_library(${area}_view ${TALLOWEN_LIBRARY_TYPE} ${F_VIEW_SOURCES})
    target_link_libraries(${area}_view PUBLIC ${area}_model core_ui ${F_VIEW_LIBS})
    tallowen_target_defaults(${area}_view)
    tallowen_use_pch(${area}_view ui)
    set_property(GLOBAL APPEND PROPERTY TALLOWEN_VIEW_TARGETS ${area}_view)
  endif()
endfunction()

# Turns AUTOMOC off for a target none of whose sources (nor the headers of the same name beside them) declares
# a Qt meta-object: most test and benchmark programs. Each target with AUTOMOC costs a scan of its sources and
# a unit of its own (mocs_compilation.cpp) at every cold build, a few tenths of a CPU-second with the sanitizers.
function(tallowen_automoc_if_needed target)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE)
    get_filename_component(stem "${path}" NAME_WLE)
    get_filename_component(dir "${path}" DIRECTORY)
    foreach(file IN ITEMS "${path}" "${dir}/${stem}.h")
      if(EXISTS "${file}")
        file(STRINGS "${file}" found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_SIGNALS|signals:|\\.moc\"" LIMIT_COUNT 1)
        if(found)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# add_app_test(<name> LABEL <label> SOURCES ... LIBS ... [WIDGETS] [TIMEOUT s] [FIXTURES ...] [ENV ...])
# One GoogleTest executable. Its test cases are registered with CTest under the label, each with a hard time-out
# of TIMEOUT seconds (60 by default), in batches of TALLOWEN_TEST_BATCH consecutive cases that each run in one
# process of the program, or one test per case when ctest selects tests by name (cmake/TallowenTestCases.cmake).
# The test main runs a QCoreApplication, or a QApplication (offscreen) with WIDGETS: model tests
# never link QtWidgets, which proves their logic runs without a display.
function(add_app_test name)
  cmake_parse_arguments(T "WIDGETS" "LABEL;TIMEOUT" "SOURCES;LIBS;FIXTURES;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${T_SOURCES})
  tallowen_automoc_if_needed(${name} ${T_SOURCES})
  # Unity build: the test files of a program are compiled in batches of up to eight per translation unit,
  # so the headers and the template instances they share (providers, QCoro tasks, GoogleTest) are compiled
  # once per batch. File-local names (helpers, fixtures, suites) must be unique within the program. GCC's
  # subobject-linkage warning is meant for headers and misfires on the included source files.
  if(TALLOWEN_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  # Not position-independent: a sanitized test program carries about a million pointers in its
  # instrumentation data, which a PIE relocates at every start.
  target_link_options(${name} PRIVATE -no-pie)
  target_link_libraries(${name} PRIVATE ${T_LIBS} tests_support GTest::gtest GTest::gmock)
  tallowen_target_defaults(${name})
  if(T_WIDGETS)
    target_link_libraries(${name} PRIVATE tests_main_widgets)
    tallowen_use_pch(${name} test_ui)
  else()
    target_link_libraries(${name} PRIVATE tests_main_core)
    tallowen_use_pch(${name} test)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;TALLOWEN_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures" ${T_ENV})
  # Each test program that needs the stand-in leases one of its own from the run's hub, found through the
  # fixture's state folder (tests/support/standin_lease.h): they run side by side like the others.
  if("standin" IN_LIST T_FIXTURES)
    list(APPEND env "TALLOWEN_STANDIN_STATE=${TALLOWEN_STANDIN_STATE}")
  endif()
  # The cases are listed when ctest first runs after a build of the program, by the script this writes.
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(includer "${base}_include.cmake")
  string(JOIN "\n" script
    "include([==[${PROJECT_SOURCE_DIR}/cmake/TallowenTestCases.cmake]==])"
    "tallowen_add_cases(PROGRAM ${name} EXECUTABLE [==[$<TARGET_FILE:${name}>]==]"
    "  WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==] LABEL [==[${T_LABEL}]==] TIMEOUT ${T_TIMEOUT}"
    "  BATCH ${TALLOWEN_TEST_BATCH} PYTHON [==[${TALLOWEN_PYTHON}]==]"
    "  RUNNER [==[${PROJECT_SOURCE_DIR}/tests/support/run_cases.py]==]"
    "  CASES_SCRIPT [==[${base}_cases.cmake]==] BATCHES_SCRIPT [==[${base}_batches.cmake]==]"
    "  INCLUDER [==[${includer}]==] ENVIRONMENT [==[${env}]==] FIXTURES [==[${T_FIXTURES}]==])"
    "")
  file(GENERATE OUTPUT "${includer}" CONTENT "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${includer}")
endfunction()

# Unity builds of the libraries (TALLOWEN_UNITY_BUILD). Each listed target compiles the sources of one folder
# as one translation unit, so the headers and template instances a folder's files share are compiled once per
# folder. Units follow the folders, not a batch size: a file added to one folder never moves a file of another
# into a new unit. A folder named in TALLOWEN_UNITY_SPLIT ("folder=N") is split into N units by a hash of each
# file's name, which adding a file does not change either. Within a unit all anonymous namespaces are one, so a
# file-local name (helper, constant, type, nested namespace) must be unique within its folder; a file-scope
# `using namespace` would reach the folder's later files, so there is none. tools/unity_clashes.py lists the
# names a target's units define twice. A file that cannot share a unit sets SKIP_UNITY_BUILD_INCLUSION in its
# folder's CMakeLists.txt, with the reason beside it.
set(TALLOWEN_UNITY_LIBRARIES
  core
  core_ui
  account_model account_view auth_model auth_view docs_model docs_view files_model finance_model finance_view
  github_model home_model home_view imports_model inbox_model insights_model insights_view links_model
  planner_model portal_model portal_view project_members_model project_updates_model projects_model
  projects_view recurring_model releases_model reporting_model reporting_view roadmap_model search_model
  settings_model sprints_model survey_model survey_view tasks_model tasks_view teams_model teams_view
  time_model time_view todo_model todo_view whats_new_model whats_new_view workload_model
  app_desktop
)
# About eight files a unit, fewer where the files are heavy: a larger unit is one long job that the other cores
# cannot share.
set(TALLOWEN_UNITY_SPLIT
  core/network=2 core/utils=3 core/widgets=8
  features/home/presentation=3 features/portal/data=3 features/projects/data=2 features/reporting/data=3
  features/tasks/application=2 features/tasks/data=2 features/tasks/presentation/panel=2
  features/tasks/presentation/widgets=2
  desktop/pages/planner=2 desktop/pages/project/settings=2
  desktop/pages/project/task_list=2 desktop/pages/projects=2 desktop/pages/reporting/analytics/pages=2
  desktop/pages/settings=2 desktop/shell=2
)

function(tallowen_unity_libraries)
  if(NOT TALLOWEN_UNITY_BUILD)
    return()
  endif()
  foreach(target IN LISTS TALLOWEN_UNITY_LIBRARIES)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
      if(NOT inside OR generated)
        continue()
      endif()
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE relative)
      cmake_path(GET relative PARENT_PATH folder)
      cmake_path(GET relative FILENAME name)
      # A library's provider code (every provider instance it declares) is a unit of its own.
      if(name MATCHES "provider_code(_[0-9]+)?\\.cpp$")
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        continue()
      endif()
      set(group "${folder}")
      foreach(split IN LISTS TALLOWEN_UNITY_SPLIT)
        if(split MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL folder)
          set(units ${CMAKE_MATCH_2})
          string(MD5 hash "${name}")
          string(SUBSTRING "${hash}" 0 6 hash)
          math(EXPR unit "0x${hash} % ${units}")
          string(APPEND group "/${unit}")
        endif()
      endforeach()
      string(MAKE_C_IDENTIFIER "${group}" group)
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()

# Moc without the compiler's own include folders. AUTOMOC hands moc the target's include folders and the
# compiler's implicit ones, and moc preprocesses every header it can find: for each header of a meta-object it
# read the standard library again behind Qt's headers, about 0.35 CPU-seconds a header and three quarters of
# AUTOMOC's time (app_desktop's 207 headers took 77 CPU-seconds, 30 without). Moc only needs the macros and
# the Q_MOC_INCLUDE lines of Qt's and the project's headers, which stay on its path: its output is the same.
# Called once at the end of the top-level CMakeLists.txt; it reaches every target that runs AUTOMOC.
function(tallowen_moc_without_system_headers)
  if(NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(moc Qt6::moc LOCATION)
  set(skip "")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(APPEND skip "\"-I${dir}\"")
  endforeach()
  if(NOT skip)
    return()
  endif()
  list(JOIN skip "|" skip)
  set(launcher "${CMAKE_BINARY_DIR}/moc-launcher")
  file(CONFIGURE OUTPUT "${launcher}" @ONLY CONTENT [=[#!/bin/sh
# Qt's moc, without the compiler's implicit include folders (cmake/TallowenHelpers.cmake).
for arg do
  shift
  case "$arg" in
    @skip@) continue ;;
  esac
  set -- "$@" "$arg"
done
exec "@moc@" "$@"
]=])
  file(CHMOD "${launcher}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  set(dirs "${PROJECT_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_directory_property(children DIRECTORY "${dir}" SUBDIRECTORIES)
    list(APPEND dirs ${children})
    get_directory_property(targets DIRECTORY "${dir}" BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${launcher}")
      endif()
    endforeach()
  endwhile()
endfunction()
