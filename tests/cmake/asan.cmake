# The sanitizers. In a build with KIOSK_SANITIZE (the top CMakeLists.txt) everything is built
# with AddressSanitizer, its leak checker and UBSan, and every test runs with them: a leak, a
# bad access or undefined behaviour fails the test. Otherwise the guard test alone is built
# once more with AddressSanitizer and its leak checker over its own copy of the foundation,
# so that the error path is seen to release everything it made. Qt is not instrumented.
# Leaks inside the system's libraries beneath Qt are theirs, not the program's (lsan.supp).
set(KIOSK_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

if(KIOSK_SANITIZE)
    # Every test of this folder, once all are added.
    function(kiosk_sanitized_tests)
        get_property(tests DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY TESTS)
        foreach(test_name ${tests})
            set_property(TEST ${test_name} APPEND PROPERTY ENVIRONMENT ${KIOSK_SANITIZER_ENVIRONMENT}
                KIOSK_SANITIZED=1)
        endforeach()
    endfunction()
    cmake_language(DEFER CALL kiosk_sanitized_tests)
    return()
endif()

option(KIOSK_ASAN_TEST "Build and run the guard test with AddressSanitizer" ON)
if(KIOSK_ASAN_TEST)
    set(asan_flags -fsanitize=address -fno-omit-frame-pointer)
    get_target_property(core_sources kiosk_core SOURCES)
    add_library(kiosk_core_asan STATIC ${core_sources})
    target_include_directories(kiosk_core_asan PUBLIC ${PROJECT_SOURCE_DIR}/core)
    target_link_libraries(kiosk_core_asan PUBLIC Qt6::Widgets Qt6::Multimedia ${XCB_LIBRARY})
    target_compile_options(kiosk_core_asan PUBLIC ${asan_flags})
    target_link_options(kiosk_core_asan PUBLIC ${asan_flags})

    add_executable(tst_guard_asan tst_guard.cpp coreutil.cpp coreutil.h toolrun.cpp toolrun.h)
    target_include_directories(tst_guard_asan PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(tst_guard_asan PRIVATE KIOSK_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}/screenshots")
    target_link_libraries(tst_guard_asan PRIVATE kiosk_core_asan Qt6::Test)
    add_test(NAME tst_guard_asan COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh $<TARGET_FILE:tst_guard_asan>)
    set_tests_properties(tst_guard_asan PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;${KIOSK_SANITIZER_ENVIRONMENT}"
        TIMEOUT 300)
endif()
