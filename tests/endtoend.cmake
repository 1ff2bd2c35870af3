# Where each control stands, for the end-to-end test's clicks.
add_executable(controlmap endtoend/controlmap.cpp)
target_include_directories(controlmap PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(controlmap PRIVATE vozaroz_widgets)


# The real program driven from outside in a virtual display, printing on real CUPS queues. It
# changes the system's default printer while it runs, so it runs alone.
add_test(NAME e2e_program
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/endtoend/run.sh $<TARGET_FILE:vozaroz> $<TARGET_FILE:controlmap>
                 ${CMAKE_CURRENT_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/artifacts)
set_tests_properties(e2e_program PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE SKIP_RETURN_CODE 77 LABELS e2e)
