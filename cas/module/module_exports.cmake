# cmake -DNM=<nm> -DMODULE=<libqvcas.so> -DOUT=<list> -P module_exports.cmake
# Writes the linker's dynamic list of the names the program that loads the bridge module must
# export: every name in the module's dynamic symbol table (the layers it takes from the
# program, and shared inline data, which must have one copy), and gettext (giac's messages).
execute_process(COMMAND ${NM} -D ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${MODULE}")
endif()
string(REGEX REPLACE "\n$" "" symbols "${symbols}")
string(REPLACE "\n" ";" lines "${symbols}")
set(list "{\n  gettext;\n")
foreach(line ${lines})
  string(REGEX REPLACE "^.* ([^ ]+)$" "\\1" name "${line}")
  string(REGEX REPLACE "@.*$" "" name "${name}")
  if(name)
    string(APPEND list "  \"${name}\";\n")
  endif()
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUT}.tmp "${list}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
