# Sets one help document through a temporary file: groff -k -t -ms -Tpdf SOURCE > OUT
# (-k: the UTF-8 text through preconv; -t: the tables through tbl; -ms: the macros).
execute_process(
  COMMAND ${GROFF} -k -t -ms -Tpdf -dpaper=a4 -P-pa4 ${SOURCE}
  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
  OUTPUT_FILE ${OUT}.part
  ERROR_VARIABLE messages
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "groff failed on ${SOURCE} (${status}):\n${messages}")
endif()
if(messages)
  message(WARNING "groff on ${SOURCE}:\n${messages}")
endif()
file(RENAME ${OUT}.part ${OUT})
