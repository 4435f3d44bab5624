# The price list's start-up read of table "1", as the screen does it; bench/pricelist.sh
# builds the fixture files and compares it with the sqlite3 tool.
add_executable(bench_pricelist_open ${CMAKE_CURRENT_LIST_DIR}/pricelist_open.cpp)
target_link_libraries(bench_pricelist_open PRIVATE kiosk)
