# The installed program and the Debian package.
add_test(NAME install_program
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install-test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(install_program PROPERTIES TIMEOUT 300 LABELS install)
# Installs and removes a package on this machine: runs alone, as root only (skipped otherwise),
# and only in the normal build (a sanitizer build is not packaged).
if(NOT VOZAROZ_SANITIZE)
    add_test(NAME package_deb
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/package-test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    set_tests_properties(package_deb PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE SKIP_RETURN_CODE 77 LABELS install)
endif()
# The command line: options, exit statuses, a missing folder, no display.
vozaroz_test(tst_command_line TIMEOUT 300)
target_compile_definitions(tst_command_line PRIVATE VOZAROZ_PROGRAM="$<TARGET_FILE:vozaroz>")
add_dependencies(tst_command_line vozaroz)
