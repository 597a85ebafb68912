# A Plot view left on a function that calls itself, saved, and the calculator started again
# on it: the second start shows the view and answers keys (a Home computation) instead of
# plotting for ever.
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})
file(WRITE ${ROOT}.first "key SYMB\ntype F1(X)+1\nkey ENTER\ntype X\nkey ENTER\nkey PLOT\nwait 500\n")
file(WRITE ${ROOT}.second "wait 500\ntexts\nkey HOME\ntype F1(2)\nkey ENTER\nans\ntype 6*7\nkey ENTER\nans\n")
execute_process(COMMAND ${PROBE} ${ROOT} INPUT_FILE ${ROOT}.first OUTPUT_VARIABLE first
                RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT first STREQUAL "")
  message(FATAL_ERROR "first run: ${result} '${first}'")
endif()
execute_process(COMMAND ${PROBE} ${ROOT} INPUT_FILE ${ROOT}.second OUTPUT_VARIABLE second
                RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "second run: ${result} '${second}'")
endif()
# The Plot view's MENU key, then the two answers.
if(NOT second MATCHES "^220 114 MENU\n" OR
   NOT second MATCHES "\nER: Insufficient memory\n42\n$")
  message(FATAL_ERROR "second run: '${second}'")
endif()
