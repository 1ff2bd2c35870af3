# Crash safety: a process that saves and adds payees is killed at random moments.
add_executable(savestorm crash/savestorm.cpp)
target_link_libraries(savestorm PRIVATE vozaroz_core)
add_executable(tst_crashsafety crash/tst_crashsafety.cpp)
target_link_libraries(tst_crashsafety PRIVATE vozaroz_core Qt6::Test)
target_compile_definitions(tst_crashsafety PRIVATE SAVESTORM="$<TARGET_FILE:savestorm>")
add_test(NAME tst_crashsafety COMMAND tst_crashsafety)
set_tests_properties(tst_crashsafety PROPERTIES TIMEOUT 300 ENVIRONMENT "QTEST_DISABLE_STACKTRACE=1")

# Where each control stands, for the end-to-end test's clicks.
add_executable(controlmap endtoend/controlmap.cpp)
target_include_directories(controlmap PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(controlmap PRIVATE vozaroz_widgets)

