# libFuzzer targets (clang only, with -DQV_FUZZ=ON in a build folder of their own). Every
# library is built with coverage for the fuzzer and AddressSanitizer with
# UndefinedBehaviorSanitizer; each entry <dir>/tests/fuzz/<name>_fuzz.cpp becomes the program
# fuzz_<name>, and its seed corpus is <dir>/tests/fuzz/corpus/<name>/. The target `fuzz_all`
# builds them all.
add_custom_target(fuzz_all)

function(qv_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${PROJECT_SOURCE_DIR}/${ARG_SOURCE})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all fuzz_${name})
endfunction()

# Stored objects and program text.
qv_fuzz(reader SOURCE language/tests/fuzz/reader_fuzz.cpp DEPS qv_language)
qv_fuzz(parse SOURCE language/tests/fuzz/parse_fuzz.cpp DEPS qv_language)
# Texts downloaded from a link peer.
qv_fuzz(downloaded_texts SOURCE platform/tests/fuzz/downloaded_texts_fuzz.cpp DEPS qv_platform)
# Stored files: calc.settings, the matrix variables, the view states, every app's file.
qv_fuzz(settings_file SOURCE system/tests/fuzz/settings_file_fuzz.cpp DEPS qv_system)
qv_fuzz(matrix_file SOURCE system/tests/fuzz/matrix_file_fuzz.cpp DEPS qv_system)
qv_fuzz(list_file SOURCE system/tests/fuzz/list_file_fuzz.cpp DEPS qv_system)
qv_fuzz(view_state SOURCE system/tests/fuzz/view_state_fuzz.cpp DEPS qv_system)
qv_fuzz(app_file SOURCE apps/all/tests/fuzz/app_file_fuzz.cpp DEPS qv_apps_all)
# Link packets, USB report descriptors, the data-streaming device's reports, the update
# server's listing, skins.
qv_fuzz(object_head SOURCE link/tests/fuzz/object_head_fuzz.cpp DEPS qv_link)
qv_fuzz(hid_descriptor SOURCE link/tests/fuzz/hid_descriptor_fuzz.cpp DEPS qv_link)
qv_fuzz(link_packet SOURCE link/tests/fuzz/link_packet_fuzz.cpp DEPS qv_link qv_toolkit_testing)
qv_fuzz(stream_report SOURCE apps/streamer/tests/fuzz/stream_report_fuzz.cpp DEPS qv_app_streamer)
qv_fuzz(listing SOURCE updater/tests/fuzz/listing_fuzz.cpp DEPS qv_updater)
qv_fuzz(skin SOURCE host/window/tests/fuzz/skin_fuzz.cpp DEPS qv_host_window)
