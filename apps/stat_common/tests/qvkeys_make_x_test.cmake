# The MAKE form through qvkeys: while a field is edited, soft key 2 of the editing bar reads
# "X" and types X; a column made from the expression typed with it.
file(WRITE ${ROOT}.keys
  "type STARTAPP(\"Statistics 2Var\")\nkey ENTER\nkey F5\ntype 2*\nkey F3\ntexts\n"
  "key ENTER\nkey DOWN\ntype 1\nkey ENTER\ntype 3\nkey ENTER\ntype 1\nkey ENTER\nkey F6\n"
  "key HOME\ntype C1\nkey ENTER\nans\n")
execute_process(COMMAND ${PROBE} INPUT_FILE ${ROOT}.keys OUTPUT_VARIABLE out
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvkeys failed: ${result} '${out}'")
endif()
# The editing bar's third key (x 103 on the soft-key row at y 114) and the command line.
if(NOT out MATCHES "(^|\n)103 114 X\n")
  message(FATAL_ERROR "no X on soft key 2 of the editing bar: '${out}'")
endif()
if(NOT out MATCHES "\n0 95 2\\*X\n")
  message(FATAL_ERROR "soft key 2 did not type X: '${out}'")
endif()
if(NOT out MATCHES "\n{2,4,6}\n$")
  message(FATAL_ERROR "the column made from 2*X, 1 to 3: '${out}'")
endif()
