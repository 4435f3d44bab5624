# The price list's kill test drives a writer program built on the screen's own table code.
add_executable(pricelist_writer ${CMAKE_CURRENT_LIST_DIR}/../pricelist/writer.cpp)
target_link_libraries(pricelist_writer PRIVATE kiosk)
add_dependencies(tst_pricelist_kill pricelist_writer)
target_compile_definitions(tst_pricelist_kill PRIVATE PRICELIST_WRITER="$<TARGET_FILE:pricelist_writer>")

# A stand-in "libpq.so.5" without libpq's functions, first on the library path of the test
# that sees the price list refused when the client library cannot be loaded.
add_library(standin_libpq SHARED ${CMAKE_CURRENT_SOURCE_DIR}/pricelist/standin_libpq.cpp)
set_target_properties(standin_libpq PROPERTIES OUTPUT_NAME pq SOVERSION 5
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/standin_libpq)
add_dependencies(tst_pricelist_nolibpq standin_libpq)
set_property(TEST tst_pricelist_nolibpq APPEND PROPERTY ENVIRONMENT
    "LD_LIBRARY_PATH=$<TARGET_FILE_DIR:standin_libpq>"
    "KIOSK_STAND_IN_LIBPQ=$<TARGET_FILE_DIR:standin_libpq>/libpq.so.5")
