vozaroz_test(tst_print_engine)
vozaroz_test(tst_printer_choice)
vozaroz_test(tst_print_pdf GUI)
vozaroz_test(tst_calibration_sheet GUI)
vozaroz_test(tst_print_nofont GUI)
vozaroz_test(tst_print_preview GUI)

# The real print path through a CUPS scheduler with two cups-pdf queues. The wrapper script sets
# the queues up and removes them; it changes the system default printer while it runs, so the
# test runs alone.
# tst_print_window_cups prints the same way from the window's buttons.
foreach(name tst_print_cups tst_print_window_cups)
    add_executable(${name} ${name}.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE vozaroz_widgets Qt6::Test)
    add_test(NAME ${name}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cups/with-pdf-queues.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACKTRACE=1"
        TIMEOUT 300 RUN_SERIAL TRUE SKIP_RETURN_CODE 77 LABELS cups)
endforeach()
# A window that kills itself the moment the spooler took its cheque's job; tst_print_window_cups
# runs it.
add_executable(killedprint crash/killedprint.cpp)
target_include_directories(killedprint PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(killedprint PRIVATE vozaroz_widgets Qt6::Test)
target_compile_definitions(tst_print_window_cups PRIVATE KILLEDPRINT="$<TARGET_FILE:killedprint>")
add_dependencies(tst_print_window_cups killedprint)
vozaroz_test(tst_print_window GUI)
find_package(Qt6 REQUIRED COMPONENTS Network)

# Real PostScript printer drivers on queues that send to a loopback listener of the test, on the
# scheduler of the wrapper script.
add_executable(tst_print_drivers tst_print_drivers.cpp)
target_include_directories(tst_print_drivers PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tst_print_drivers PRIVATE vozaroz_widgets Qt6::Test Qt6::Network)
add_test(NAME tst_print_drivers
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cups/with-pdf-queues.sh $<TARGET_FILE:tst_print_drivers>)
set_tests_properties(tst_print_drivers PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACKTRACE=1"
    TIMEOUT 300 RUN_SERIAL TRUE SKIP_RETURN_CODE 77 LABELS cups)

# A print service that never answers: a loopback listener that the test holds.
vozaroz_test(tst_print_service_slow GUI)
target_link_libraries(tst_print_service_slow PRIVATE Qt6::Network)
vozaroz_test(tst_layout_placement)
