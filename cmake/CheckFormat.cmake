# Fails when a C++ file differs from what clang-format makes of it with the repository's .clang-format, so
# that a change reads as what it changes and never as whitespace. The planted trees of the checks are their
# fixtures and are left as they are.
#
#   cmake -DSOURCE_DIR=<tree> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR OR NOT DEFINED CLANG_FORMAT)
  message(FATAL_ERROR "CheckFormat.cmake needs -DSOURCE_DIR=… and -DCLANG_FORMAT=…")
endif()

file(GLOB_RECURSE files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cc")
list(FILTER files EXCLUDE REGEX "/(build|\\.git)/")
if(NOT SOURCE_DIR MATCHES "/planted(/|$)")
  list(FILTER files EXCLUDE REGEX "/planted/")
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run ${files}
  ERROR_VARIABLE report RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "clang-format could not run: ${report}")
endif()

string(REGEX MATCHALL "[^\n]*: warning: code should be clang-formatted" warnings "${report}")
set(unformatted)
foreach(warning IN LISTS warnings)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: warning: code should be clang-formatted$" "" file "${warning}")
  list(APPEND unformatted "${file}")
endforeach()
list(REMOVE_DUPLICATES unformatted)
list(LENGTH unformatted count)
list(LENGTH files checked)
foreach(file IN LISTS unformatted)
  message(NOTICE "${file}: not as clang-format leaves it (run clang-format -i on it)")
endforeach()
if(count GREATER 0)
  message(FATAL_ERROR "${count} unformatted file(s)")
endif()
message(STATUS "Formatting holds in ${checked} files")
