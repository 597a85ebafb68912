# An entry typed into the data editor whose evaluation leaves the view (STARTAPP of another
# app) through qvkeys: the editor that went stores nothing and is not used after it is freed;
# the new app's view is shown and the Home line still computes.
file(WRITE ${ROOT}.keys
  "type STARTAPP(\"Statistics 2Var\")\nkey ENTER\ntype STARTAPP(\"Function\")\nkey ENTER\n"
  "texts\nkey HOME\ntype 2+3\nkey ENTER\nans\n")
execute_process(COMMAND ${PROBE} INPUT_FILE ${ROOT}.keys OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvkeys failed: ${result} '${out}' ${err}")
endif()
if(NOT out MATCHES "Function Symbolic View\n" OR NOT out MATCHES "\n5\n$")
  message(FATAL_ERROR "the Function app and the Home line afterwards: '${out}'")
endif()
