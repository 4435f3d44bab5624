# The chooser tests read the window system's stacking order of the screens.
find_library(XCB_LIBRARY xcb REQUIRED)
target_link_libraries(tst_choosers PRIVATE ${XCB_LIBRARY})
