# EDITLIST and EDITMAT from the Home line through qvkeys: the first run edits L1 and M1 in
# the modal editors (appending to a list, growing a matrix and making it complex); a second
# run over the same data folder finds both. (The character after "3*" is the imaginary
# unit, U+E003.)
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})
file(WRITE ${ROOT}.first
  "type EDITLIST(L1)\nkey ENTER\ntype 5\nkey ENTER\ntype 6\nkey ENTER\nkey ENTER\nans\n"
  "type EDITMAT(M1)\nkey ENTER\ntype 7\nkey ENTER\ntype 2+3*\nkey ENTER\nkey ENTER\nans\n")
file(WRITE ${ROOT}.second "type L1\nkey ENTER\nans\ntype M1\nkey ENTER\nans\n")
execute_process(COMMAND ${PROBE} ${ROOT} INPUT_FILE ${ROOT}.first OUTPUT_VARIABLE first
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT first STREQUAL "{5,6}\n[[7,2+3*]]\n")
  message(FATAL_ERROR "first run: ${result} '${first}'")
endif()
execute_process(COMMAND ${PROBE} ${ROOT} INPUT_FILE ${ROOT}.second OUTPUT_VARIABLE second
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT second STREQUAL "{5,6}\n[[7,2+3*]]\n")
  message(FATAL_ERROR "second run: ${result} '${second}'")
endif()
