# A Plot view left on a function that calls itself, saved, and the calculator started again
# on it: the second start shows the view with the function's error, and answers keys (the
# box, then a Home computation) instead of plotting for ever.
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})
file(WRITE ${ROOT}.first "key SYMB\ntype F1(X)+1\nkey ENTER\nkey PLOT\nwait 500\n")
file(WRITE ${ROOT}.second "wait 500\ntexts\nkey ENTER\nwait 500\nkey HOME\ntype F1(2)\nkey ENTER\nans\ntype 6*7\nkey ENTER\nans\n")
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
# The error in the Plot view's box, then the two answers.
if(NOT second MATCHES "[0-9]+ [0-9]+ ER: Insufficient memory\n[.]\n" OR
   NOT second MATCHES "\nER: Insufficient memory\n42\n$")
  message(FATAL_ERROR "second run: '${second}'")
endif()
