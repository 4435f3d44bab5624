# The price list's kill test drives a writer program built on the screen's own table code.
add_executable(pricelist_writer ${CMAKE_CURRENT_LIST_DIR}/../pricelist/writer.cpp)
target_link_libraries(pricelist_writer PRIVATE kiosk)
add_dependencies(tst_pricelist_kill pricelist_writer)
target_compile_definitions(tst_pricelist_kill PRIVATE PRICELIST_WRITER="$<TARGET_FILE:pricelist_writer>")
