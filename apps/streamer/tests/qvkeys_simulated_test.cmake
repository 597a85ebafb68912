# The simulated sensor box through qvkeys, as a script user drives it: the app opens on a box
# that already identified its sensors ("Waiting to start…" and START, not "Sensor not
# connected…"), and START streams (the first channel's caption and STOP). The box answers on
# the real clock, so the script gives it real time with sleep.
file(WRITE ${ROOT}.in
  "type STARTAPP(\"RediRudivoda\")\nkey ENTER\nsleep 2000\ntexts\n"
  "key F5\nsleep 2000\ntexts\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QV_STREAMER_SIMULATE=1 ${PROBE}
                INPUT_FILE ${ROOT}.in OUTPUT_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvkeys exited with ${result}: ${out}")
endif()
string(FIND "${out}" ".\n" first_end)
if(first_end LESS 0)
  message(FATAL_ERROR "no texts listed: ${out}")
endif()
string(SUBSTRING "${out}" 0 ${first_end} opened)
math(EXPR rest_at "${first_end} + 2")
string(SUBSTRING "${out}" ${rest_at} -1 started)
if(NOT opened MATCHES "(^|\n)1 0 Waiting to start…\n" OR NOT opened MATCHES "\n[0-9]+ 114 START\n")
  message(FATAL_ERROR "on opening, the box was not ready:\n${opened}")
endif()
if(NOT started MATCHES "(^|\n)1 0 CH 1: Voltage\n" OR NOT started MATCHES "\n[0-9]+ 114 STOP\n")
  message(FATAL_ERROR "after START, no streaming:\n${started}")
endif()
