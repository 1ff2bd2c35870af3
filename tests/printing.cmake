vozaroz_test(tst_print_engine)
vozaroz_test(tst_printer_choice)
vozaroz_test(tst_print_pdf GUI)
vozaroz_test(tst_calibration_sheet GUI)
vozaroz_test(tst_print_nofont GUI)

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
vozaroz_test(tst_print_window GUI)
