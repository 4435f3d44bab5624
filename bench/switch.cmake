# Changing screens: click to complete paint for every screen and tab page (bench/switch.sh).
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(bench_switch ${CMAKE_CURRENT_LIST_DIR}/switch.cpp)
target_link_libraries(bench_switch PRIVATE kiosk Qt6::Test)
