# The Debian package, built, checked, unpacked and started through its launcher.
find_library(XCB_LIBRARY xcb REQUIRED)
add_executable(x11window package/x11window.cpp)
target_link_libraries(x11window PRIVATE ${XCB_LIBRARY})
add_test(NAME package_installs_and_runs
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh ${CMAKE_CURRENT_SOURCE_DIR}/package-test.sh
            ${PROJECT_BINARY_DIR} $<TARGET_FILE:x11window>)
set_tests_properties(package_installs_and_runs PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_MEDIA_BACKEND=gstreamer"
    TIMEOUT 600)
