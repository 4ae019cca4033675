# Runs the host over a content folder without its start-up packages and
# checks that it exits with status 2 after one line of its own on stderr
# naming the missing package:
#   cmake -DZIBFIGHT=<program> -DDATA=<folder> -DCONTENT=<folder> -P expect_start_failure.cmake
file(MAKE_DIRECTORY ${CONTENT})
execute_process(COMMAND ${ZIBFIGHT} --data ${DATA} --content ${CONTENT} --frames 600
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, not 2\nstdout:\n${out}\nstderr:\n${err}")
endif()
# The log goes to stderr too; the host's own lines start with "zibfight:".
string(REGEX MATCHALL "(^|\n)zibfight:[^\n]*" said "${err}")
set(expected "zibfight: start-up stopped: the content package \"temp.zib\" is missing")
string(STRIP "${said}" said)
if(NOT said STREQUAL expected)
  message(FATAL_ERROR "the host did not say just \"${expected}\":\n${err}")
endif()
