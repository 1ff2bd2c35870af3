vozaroz_test(tst_journal SOURCES support/JournalFixtures.cpp)

# A process that writes journal records until it is killed, and the test that kills it.
add_executable(journalstorm crash/journalstorm.cpp)
target_link_libraries(journalstorm PRIVATE vozaroz_core)
add_executable(tst_journal_crash crash/tst_journal_crash.cpp support/JournalFixtures.cpp support/Seed.cpp)
target_link_libraries(tst_journal_crash PRIVATE vozaroz_core Qt6::Test)
target_include_directories(tst_journal_crash PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(tst_journal_crash PRIVATE JOURNALSTORM="$<TARGET_FILE:journalstorm>")
add_test(NAME tst_journal_crash COMMAND tst_journal_crash)
set_tests_properties(tst_journal_crash PROPERTIES TIMEOUT 300 ENVIRONMENT "QTEST_DISABLE_STACKTRACE=1")
vozaroz_test(tst_journal_dialog GUI SOURCES support/JournalFixtures.cpp)
vozaroz_test(tst_journal_print GUI SOURCES support/JournalFixtures.cpp)
