# The placement test runs once more under a window manager that frames the windows.
if(TEST tst_placement)
    target_link_libraries(tst_placement PRIVATE ${XCB_LIBRARY})
    add_test(NAME tst_placement_wm
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh --window-manager $<TARGET_FILE:tst_placement>)
    set_tests_properties(tst_placement_wm PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_MEDIA_BACKEND=gstreamer;KIOSK_WINDOW_MANAGER=openbox"
        TIMEOUT 900)
endif()
