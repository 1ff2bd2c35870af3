# An office on one register: the journal on a PostgreSQL server, and the SQLite journal in a
# shared folder. One private server (tests/postgres/pg-server.sh) is started
# for all the tests that need it and stopped after them (the fixture postgres_server); a test
# finds it through the file VOZAROZ_PG_STATE names. A test stops and starts that server, so they
# take turns on it.
set(VOZAROZ_PG_STATE ${CMAKE_CURRENT_BINARY_DIR}/postgres-server.state)
set(VOZAROZ_PG_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/postgres/pg-server.sh)
add_test(NAME postgres_server_start COMMAND bash ${VOZAROZ_PG_SCRIPT} start ${VOZAROZ_PG_STATE})
set_tests_properties(postgres_server_start PROPERTIES FIXTURES_SETUP postgres_server TIMEOUT 120)
add_test(NAME postgres_server_stop COMMAND bash ${VOZAROZ_PG_SCRIPT} stop ${VOZAROZ_PG_STATE})
set_tests_properties(postgres_server_stop PROPERTIES FIXTURES_CLEANUP postgres_server TIMEOUT 60)

# A program printing into a shared journal, several at once in the tests.
add_executable(registerwriter concurrent/registerwriter.cpp)
target_link_libraries(registerwriter PRIVATE vozaroz_core)

function(vozaroz_postgres_test name)
    vozaroz_test(${name} ${ARGN} SOURCES support/PgTestServer.cpp support/JournalFixtures.cpp)
    target_compile_definitions(${name} PRIVATE PG_SERVER_SCRIPT="${VOZAROZ_PG_SCRIPT}"
                                               REGISTERWRITER="$<TARGET_FILE:registerwriter>")
    add_dependencies(${name} registerwriter)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "VOZAROZ_PG_STATE=${VOZAROZ_PG_STATE}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED postgres_server RESOURCE_LOCK postgres_server)
endfunction()

vozaroz_postgres_test(tst_journal_backends)
vozaroz_postgres_test(tst_journal_server GUI TIMEOUT 300)

# Two FUSE mounts of one folder (bindfs), as two computers see a shared drive; needs root.
vozaroz_test(tst_journal_shared_folder GUI TIMEOUT 300 SOURCES support/JournalFixtures.cpp)
target_compile_definitions(tst_journal_shared_folder PRIVATE REGISTERWRITER="$<TARGET_FILE:registerwriter>")
add_dependencies(tst_journal_shared_folder registerwriter)
