# What a screen reader finds in the running kiosk, asked over AT-SPI as Orca asks it (Debian's
# python3-pyatspi), on an accessibility bus and in an X server of its own.
add_test(NAME accessibility_atspi
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/accessibility-bus.sh ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh
            ${CMAKE_CURRENT_SOURCE_DIR}/atspi-check.py $<TARGET_FILE:Project1> ${PROJECT_SOURCE_DIR}/assets/deploy
            ${SEED_DB})
set_tests_properties(accessibility_atspi PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_MEDIA_BACKEND=gstreamer"
    TIMEOUT 300)
