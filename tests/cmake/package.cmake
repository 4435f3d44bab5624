# The Debian package, built, checked, unpacked and started through its launcher.
find_library(XCB_LIBRARY xcb REQUIRED)
add_executable(x11window package/x11window.cpp package/xcbproperties.h)
target_link_libraries(x11window PRIVATE ${XCB_LIBRARY})
add_test(NAME package_installs_and_runs
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh ${CMAKE_CURRENT_SOURCE_DIR}/package-test.sh
            ${PROJECT_BINARY_DIR} $<TARGET_FILE:x11window>)
set_tests_properties(package_installs_and_runs PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_MEDIA_BACKEND=gstreamer"
    TIMEOUT 600)

# A close of the main menu ends the program, also one during the opening animation: under a
# bare X server and under a window manager.
foreach(manager bare wm)
    set(option)
    if(manager STREQUAL wm)
        set(option --window-manager)
    endif()
    add_test(NAME close_ends_program_${manager}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh ${option} ${CMAKE_CURRENT_SOURCE_DIR}/close-test.sh
                $<TARGET_FILE:Project1> $<TARGET_FILE:x11window> ${PROJECT_SOURCE_DIR}/assets/deploy ${SEED_DB})
    set_tests_properties(close_ends_program_${manager} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_MEDIA_BACKEND=gstreamer"
        TIMEOUT 300)
endforeach()
