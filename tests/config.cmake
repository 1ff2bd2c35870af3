vozaroz_test(tst_codec)
vozaroz_test(tst_profilefile)
target_compile_definitions(tst_profilefile PRIVATE TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
vozaroz_test(tst_layoutstore)
