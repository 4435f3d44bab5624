# Start-up of the kiosk against a floor program: a bare window of the main menu's size that
# opens the same music with the same audio library.
add_executable(bench_startup_kiosk ${CMAKE_CURRENT_LIST_DIR}/startup_kiosk.cpp ${CMAKE_CURRENT_LIST_DIR}/startup_common.h)
target_link_libraries(bench_startup_kiosk PRIVATE kiosk)
add_executable(bench_startup_floor ${CMAKE_CURRENT_LIST_DIR}/startup_floor.cpp ${CMAKE_CURRENT_LIST_DIR}/startup_common.h)
target_link_libraries(bench_startup_floor PRIVATE kiosk)
# The frames as the X server shows them, watched from outside the program.
find_library(XCB_SHAPE_LIBRARY xcb-shape REQUIRED)
add_executable(bench_framewatch ${CMAKE_CURRENT_LIST_DIR}/framewatch.cpp)
target_link_libraries(bench_framewatch PRIVATE ${XCB_LIBRARY} ${XCB_SHAPE_LIBRARY})
target_include_directories(bench_framewatch PRIVATE ${PROJECT_SOURCE_DIR}/tests/package)
