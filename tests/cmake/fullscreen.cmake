# Full-screen mode, under a window manager on a display whose desktop has a colour of its own;
# the settings it reads, without a display.
find_library(XCB_LIBRARY xcb REQUIRED)
add_executable(tst_fullscreen tst_fullscreen.cpp)
target_link_libraries(tst_fullscreen PRIVATE testutil ${XCB_LIBRARY})
add_test(NAME tst_fullscreen COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh --window-manager $<TARGET_FILE:tst_fullscreen>)
set_tests_properties(tst_fullscreen PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_MEDIA_BACKEND=gstreamer;KIOSK_WINDOW_MANAGER=openbox"
    TIMEOUT 900)

add_executable(tst_kiosksettings tst_kiosksettings.cpp)
target_link_libraries(tst_kiosksettings PRIVATE kiosk_core Qt6::Test)
add_test(NAME tst_kiosksettings COMMAND tst_kiosksettings)
