# With a data folder given, the state is saved when the input ends: a second run over the
# same folder finds Ans, the history and the line left on the command line.
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})
file(WRITE ${ROOT}.first "type 5*5\nkey ENTER\ntype 1+\n")
file(WRITE ${ROOT}.second "ans\ntexts\n")
execute_process(COMMAND ${PROBE} ${ROOT} INPUT_FILE ${ROOT}.first OUTPUT_VARIABLE first
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT first STREQUAL "")
  message(FATAL_ERROR "first run: ${result} '${first}'")
endif()
execute_process(COMMAND ${PROBE} ${ROOT} INPUT_FILE ${ROOT}.second OUTPUT_VARIABLE second
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT second STREQUAL "25\n240 78 25\n8 78 *\n15 78 5\n0 78 5\n103 3 Function\n3 114 STO ►\n0 95 1+\n.\n")
  message(FATAL_ERROR "second run: ${result} '${second}'")
endif()
