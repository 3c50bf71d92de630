# Registers the test cases of one GoogleTest program with ctest, when ctest reads the test files (add_app_test
# writes the call). The program's cases are listed once per build of it (--gtest_list_tests, as
# gtest_discover_tests does) into scripts beside it:
# - <program>_cases.cmake: one ctest test per case, named Suite.Case as gtest_discover_tests names them, each
#   its own process;
# - <program>_batches_<size>.cmake: batches of up to <size> consecutive cases, one ctest test per batch named
#   <program>/<n> (<program> when there is one batch), which tests/support/run_cases.py runs in one process of
#   the program: the start and end of a sanitized program (the dynamic loader, the application object, the
#   leak check: 0.1-0.5 CPU-seconds) are paid once per batch. Each case keeps its own time-out and is named
#   when it fails; a crash or a time-out ends only its case.
# ctest runs the batches, unless it was asked for tests by name (-R, -E: the names are the cases') or the
# environment says otherwise: TALLOWEN_TEST_CASES=1 runs every case in a process of its own, =0 runs batches;
# TALLOWEN_TEST_BATCH=<size> sets the size of the batches for the run.
# ctest reads the test files one after another, so it would list the programs one at a time before the first
# test starts; `cmake -DTALLOWEN_LIST_ONLY=ON -P <program>_include.cmake` lists one program (if its scripts are
# older than it) and registers nothing, which lets scripts/test list them all side by side first.

set(_TALLOWEN_TEST_CASES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# Whether this ctest run selects tests by name: ctest reads this file itself, so its command line is ours.
function(_tallowen_ctest_selects_by_name out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT EXISTS "/proc/self/cmdline")
    return()
  endif()
  file(READ "/proc/self/cmdline" args HEX)
  # The arguments are separated by NUL bytes: "-R", "-E", "--tests-regex", "--exclude-regex".
  string(TOLOWER "${args}" args)
  if(args MATCHES "00(2d52|2d45|2d2d74657374732d7265676578|2d2d6578636c7564652d7265676578)(00|$)")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(_tallowen_bracket out value)
  set(eq "=")
  while(value MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${value}]${eq}]" PARENT_SCOPE)
endfunction()

# Lists the cases of the program and writes both scripts.
function(_tallowen_list_cases)
  execute_process(COMMAND "${_T_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${_T_WORKING_DIRECTORY}" TIMEOUT 60
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  _tallowen_bracket(exe "${_T_EXECUTABLE}")
  _tallowen_bracket(python "${_T_PYTHON}")
  _tallowen_bracket(runner "${_T_RUNNER}")
  _tallowen_bracket(workdir "${_T_WORKING_DIRECTORY}")
  _tallowen_bracket(label "${_T_LABEL}")
  _tallowen_bracket(env "${_T_ENVIRONMENT}")
  set(common "WORKING_DIRECTORY ${workdir} LABELS ${label} ENVIRONMENT ${env}")
  if(_T_FIXTURES)
    _tallowen_bracket(fixtures "${_T_FIXTURES}")
    string(APPEND common " FIXTURES_REQUIRED ${fixtures}")
  endif()
  if(NOT result EQUAL 0)
    # A test that lists again, so that the reason shows where the failures do.
    set(script "add_test(${_T_PROGRAM}_NOT_LISTED ${exe} --gtest_list_tests)\n"
               "set_tests_properties(${_T_PROGRAM}_NOT_LISTED PROPERTIES ${common} TIMEOUT 60)\n")
    file(WRITE "${_T_CASES_SCRIPT}" ${script})
    file(WRITE "${_T_BATCHES_SCRIPT}" ${script})
    return()
  endif()

  # Brackets and semicolons of parameter values would break the list the lines go into.
  string(REPLACE "[" "__tallowen_osb" listing "${listing}")
  string(REPLACE "]" "__tallowen_csb" listing "${listing}")
  string(REPLACE ";" "__tallowen_semi" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(filters)
  set(names)
  set(cases "")
  set(disabled "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(REPLACE "__tallowen_osb" "[" line "${line}")
    string(REPLACE "__tallowen_csb" "]" line "${line}")
    string(REPLACE "__tallowen_semi" ";" line "${line}")
    if(line STREQUAL "" OR line MATCHES "gtest_main\\.cc")
      continue()
    endif()
    if(NOT line MATCHES "^  ")
      # A suite: "Suite.", "Prefix/Suite.", "TypedSuite/0.  # TypeParam = int".
      string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
      if(line MATCHES "#")
        string(REGEX REPLACE "/.*" "" pretty_suite "${line}")
        string(REGEX REPLACE ".*/[0-9]+[ .#]+TypeParam = (.*)" "\\1" type_parameter "${line}")
        set(type_suffix "<${type_parameter}>")
      else()
        set(pretty_suite "${suite}")
        set(type_suffix "")
      endif()
      string(REGEX REPLACE "^DISABLED_" "" pretty_suite "${pretty_suite}")
      continue()
    endif()
    # A case: "Case", "Case/0  # GetParam() = 4".
    string(STRIP "${line}" test)
    if(test MATCHES "#")
      string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" pretty_test "${test}")
    else()
      set(pretty_test "${test}")
    endif()
    string(REGEX REPLACE "^DISABLED_" "" pretty_test "${pretty_test}")
    string(REGEX REPLACE " +#.*" "" test "${test}")
    set(filter "${suite}.${test}")
    _tallowen_bracket(name "${pretty_suite}.${pretty_test}${type_suffix}")
    _tallowen_bracket(filter_arg "--gtest_filter=${filter}")
    string(APPEND cases "add_test(${name} ${exe} ${filter_arg} --gtest_also_run_disabled_tests)\n"
                        "set_tests_properties(${name} PROPERTIES ${common} TIMEOUT ${_T_TIMEOUT} COST ${_T_TIMEOUT}"
                        " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
      # Listed as before and not run, in both ways of running.
      string(APPEND cases "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
      string(APPEND disabled "add_test(${name} ${exe} ${filter_arg} --gtest_also_run_disabled_tests)\n"
                             "set_tests_properties(${name} PROPERTIES ${common} DISABLED TRUE)\n")
    else()
      list(APPEND filters "${filter}")
    endif()
  endforeach()
  file(WRITE "${_T_CASES_SCRIPT}" "${cases}")

  # Consecutive cases in the program's own order, so a batch runs as a part of the whole program does.
  # As many batches as the size asks for, of equal sizes: 25 cases make batches of 13 and 12, not 24 and 1.
  list(LENGTH filters count)
  math(EXPR batches "(${count} + ${_T_BATCH} - 1) / ${_T_BATCH}")
  if(batches GREATER 0)
    math(EXPR _T_BATCH "(${count} + ${batches} - 1) / ${batches}")
  endif()
  set(script "")
  set(index 0)
  set(batch 1)
  while(index LESS count)
    if(batches EQUAL 1)
      set(name "${_T_PROGRAM}")
    else()
      set(name "${_T_PROGRAM}/${batch}")
    endif()
    set(arguments "")
    set(size 0)
    while(index LESS count AND size LESS _T_BATCH)
      list(GET filters ${index} filter)
      _tallowen_bracket(filter "${filter}")
      string(APPEND arguments " ${filter}")
      math(EXPR index "${index} + 1")
      math(EXPR size "${size} + 1")
    endwhile()
    # The script holds each case to its own time-out; ctest's bounds the whole batch, with room for the runs of
    # single cases with which the script traces a failure at the end of the program to its case.
    math(EXPR timeout "2 * ${_T_TIMEOUT} * ${size} + 30")
    # ctest starts the tests of the highest cost first. Until a run has measured them (a fresh build folder),
    # a program's time-out stands for its cases' length: the screens against the stand-in (300 s, a batch of
    # them a minute or more) start first and the quick batches fill the cores in at the end, so that no long
    # batch runs on alone after the rest.
    string(APPEND script "add_test(${name} ${python} ${runner} ${_T_TIMEOUT} ${exe}${arguments})\n"
                         "set_tests_properties(${name} PROPERTIES ${common} TIMEOUT ${timeout}"
                         " COST ${_T_TIMEOUT} SKIP_RETURN_CODE 77)\n")
    math(EXPR batch "${batch} + 1")
  endwhile()
  string(APPEND script "${disabled}")
  file(WRITE "${_T_BATCHES_SCRIPT}" "${script}")
endfunction()

# tallowen_add_cases(PROGRAM name EXECUTABLE path WORKING_DIRECTORY dir LABEL label TIMEOUT s BATCH n
#                    PYTHON interpreter RUNNER script CASES_SCRIPT file BATCHES_SCRIPT file INCLUDER file [ENVIRONMENT ...]
#                    [FIXTURES ...])
function(tallowen_add_cases)
  cmake_parse_arguments(_T "" "PROGRAM;EXECUTABLE;WORKING_DIRECTORY;LABEL;TIMEOUT;BATCH;PYTHON;RUNNER;CASES_SCRIPT;BATCHES_SCRIPT;INCLUDER"
                        "ENVIRONMENT;FIXTURES" ${ARGN})
  if(NOT EXISTS "${_T_EXECUTABLE}")
    if(NOT TALLOWEN_LIST_ONLY)
      add_test(${_T_PROGRAM}_NOT_BUILT ${_T_PROGRAM}_NOT_BUILT)
    endif()
    return()
  endif()
  # TALLOWEN_TEST_BATCH in the environment sets the batch size of this run (a large one runs each program whole).
  if("$ENV{TALLOWEN_TEST_BATCH}" MATCHES "^[1-9][0-9]*$")
    set(_T_BATCH "$ENV{TALLOWEN_TEST_BATCH}")
  endif()
  # The size is that of a program with the default time-out of 60 s; one given longer has slower cases (screens
  # against the stand-in, several seconds each), which gain little from sharing a process and would make a batch
  # that runs for minutes on its own at the end of a run: its batches are as much shorter.
  math(EXPR _T_BATCH "${_T_BATCH} * 60 / ${_T_TIMEOUT}")
  if(_T_BATCH LESS 1)
    set(_T_BATCH 1)
  endif()
  string(REGEX REPLACE "\\.cmake$" "_${_T_BATCH}.cmake" _T_BATCHES_SCRIPT "${_T_BATCHES_SCRIPT}")
  if(NOT EXISTS "${_T_BATCHES_SCRIPT}" OR NOT "${_T_BATCHES_SCRIPT}" IS_NEWER_THAN "${_T_EXECUTABLE}"
     OR NOT "${_T_BATCHES_SCRIPT}" IS_NEWER_THAN "${_T_INCLUDER}"
     OR NOT "${_T_BATCHES_SCRIPT}" IS_NEWER_THAN "${_TALLOWEN_TEST_CASES_SCRIPT}")
    _tallowen_list_cases()
  endif()
  if(TALLOWEN_LIST_ONLY)
    return()
  endif()
  set(mode "$ENV{TALLOWEN_TEST_CASES}")
  if(mode STREQUAL "")
    _tallowen_ctest_selects_by_name(mode)
  endif()
  if(mode)
    include("${_T_CASES_SCRIPT}")
  else()
    include("${_T_BATCHES_SCRIPT}")
  endif()
endfunction()
