# Checks the direction of the project's own includes under src/ and fails,
# naming file:line and the include, where a layer reaches up:
#   - src/engine includes only the engine; src/skeleton only the engine and
#     itself;
#   - src/package includes only the engine and itself;
#   - src/sdk includes nothing of the game (the engine and itself only);
#   - no game folder includes src/host;
#   - src/util and src/save include nothing of src/app, src/gui,
#     src/screens, src/world or src/unit.
# An include counts as the project's when its first path part names a folder
# of src/ ("app/game_context.h"), in quotes or angle brackets.
#
#   cmake -DSOURCE_DIR=<repository>/src -P cmake/CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "CheckIncludes: pass -DSOURCE_DIR=<the src folder>")
endif()

# The folders of src/ are the layers an include can name.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(layers "")
foreach(e IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/${e}")
    list(APPEND layers "${e}")
  endif()
endforeach()

# allowed_<layer>: the only layers a file of that layer may include (unset:
# any, subject to the forbidden lists).
set(allowed_engine engine)
set(allowed_skeleton engine skeleton)
set(allowed_package engine package)
set(allowed_sdk engine sdk)
set(forbidden_util app gui screens world unit)
set(forbidden_save app gui screens world unit)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.c")
list(SORT files)
set(problems 0)
foreach(rel IN LISTS files)
  string(REGEX MATCH "^[^/]+" layer "${rel}")
  file(READ "${SOURCE_DIR}/${rel}" text)
  # Each include line with the offset it starts at, so its line number can
  # be counted.
  string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[\"<][^\">\n]+[\">]" found "${text}")
  set(from 0)
  foreach(inc IN LISTS found)
    string(REGEX REPLACE "^\n" "" inc "${inc}")
    string(REGEX REPLACE ".*include[ \t]*[\"<]([^\">]+)[\">]$" "\\1" target "${inc}")
    string(REGEX MATCH "^[^/]+" target_layer "${target}")
    if(NOT target MATCHES "/" OR NOT target_layer IN_LIST layers OR target_layer STREQUAL layer)
      continue()
    endif()
    set(bad "")
    if(DEFINED allowed_${layer})
      if(NOT target_layer IN_LIST allowed_${layer})
        list(JOIN allowed_${layer} ", " names)
        set(bad "src/${layer} may include only: ${names}")
      endif()
    elseif(NOT layer STREQUAL "host")
      if(target_layer STREQUAL "host")
        set(bad "the game never includes src/host (its contracts are in src/sdk)")
      elseif(DEFINED forbidden_${layer} AND target_layer IN_LIST forbidden_${layer})
        list(JOIN forbidden_${layer} ", " names)
        set(bad "src/${layer} includes nothing of: ${names}")
      endif()
    endif()
    if(bad)
      string(SUBSTRING "${text}" ${from} -1 rest)
      string(FIND "${rest}" "${inc}" at)
      math(EXPR at "${from} + ${at}")
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      math(EXPR line "${line} + 1")
      string(STRIP "${inc}" shown)
      message("src/${rel}:${line}: ${shown}: ${bad}")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) against the layer direction")
endif()
list(LENGTH files count)
message(STATUS "include direction: ${count} files checked")
