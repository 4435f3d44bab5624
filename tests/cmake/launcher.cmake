# The launcher's message where the desktop has nothing but the program to show it: the
# launcher in the package's layout, run with a working folder that cannot be made.
add_test(NAME launcher_message
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh ${CMAKE_CURRENT_SOURCE_DIR}/launcher-message-test.sh
            ${PROJECT_SOURCE_DIR}/packaging/laventira $<TARGET_FILE:Project1> $<TARGET_FILE:x11window>)
set_tests_properties(launcher_message PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120)
