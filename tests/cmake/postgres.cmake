# The PostgreSQL tests work on private clusters that the test run starts and stops itself
# (tests/postgres/pg-server.sh): each lives in a fresh temporary folder, reachable only
# through its Unix socket there (no TCP port), and a symbolic link in the build folder
# names it. Tests reach it through KIOSK_PG_HOST (the link) and may stop and start it
# with KIOSK_PG_SERVER (the script). Each test makes databases of its own on it.
#
# "postgres_server" is shared; "postgres_outage_server" is stopped and started by the
# test of a server that goes away, so no other test sees it go.
set(pg_server_script ${CMAKE_CURRENT_SOURCE_DIR}/postgres/pg-server.sh)

function(kiosk_postgres_server fixture)
    set(link ${CMAKE_CURRENT_BINARY_DIR}/${fixture})
    add_test(NAME ${fixture}_start COMMAND sh ${pg_server_script} start ${link})
    add_test(NAME ${fixture}_stop COMMAND sh ${pg_server_script} stop ${link})
    set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 120)
    set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture} TIMEOUT 120)
    set(KIOSK_PG_LINK_${fixture} ${link} PARENT_SCOPE)
endfunction()

kiosk_postgres_server(postgres_server)
kiosk_postgres_server(postgres_outage_server)

function(kiosk_postgres_test name fixture)
    if(NOT TEST ${name})
        return()
    endif()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${fixture}
        ENVIRONMENT_MODIFICATION
            "KIOSK_PG_HOST=set:${KIOSK_PG_LINK_${fixture}};KIOSK_PG_SERVER=set:${pg_server_script};PGHOST=unset:;PGPORT=unset:;PGSERVICE=unset:;PGDATABASE=unset:;PGUSER=unset:;PGPASSFILE=unset:")
endfunction()

# Every test may reach the server through the helpers of tests/pgserver.h, and work the price
# list through tests/pricelistui.h.
target_sources(testutil PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/pgserver.cpp ${CMAKE_CURRENT_SOURCE_DIR}/pgserver.h
    ${CMAKE_CURRENT_SOURCE_DIR}/pricelistui.cpp ${CMAKE_CURRENT_SOURCE_DIR}/pricelistui.h)

# The copy command's test runs the tool itself.
if(TEST tst_postgres_copy)
    add_dependencies(tst_postgres_copy kiosk-copy-to-server)
    target_compile_definitions(tst_postgres_copy PRIVATE COPY_TOOL="$<TARGET_FILE:kiosk-copy-to-server>")
    kiosk_postgres_test(tst_postgres_copy postgres_server)
endif()

# Two kiosk processes on one server: each runs the kiosk under a driver that works its screens.
add_executable(postgres_kiosk_driver ${CMAKE_CURRENT_SOURCE_DIR}/postgres/kiosk-driver.cpp)
target_link_libraries(postgres_kiosk_driver PRIVATE testutil)
set_target_properties(postgres_kiosk_driver PROPERTIES AUTOUIC OFF)
if(TEST tst_postgres_kiosks)
    add_dependencies(tst_postgres_kiosks postgres_kiosk_driver)
    target_compile_definitions(tst_postgres_kiosks PRIVATE KIOSK_DRIVER="$<TARGET_FILE:postgres_kiosk_driver>")
    kiosk_postgres_test(tst_postgres_kiosks postgres_server)
endif()

# The server that goes away while the kiosk runs, and a connection cut with a COMMIT under way.
if(TEST tst_postgres_outage)
    target_sources(tst_postgres_outage PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/postgres/commitcutter.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/postgres/commitcutter.h)
    target_include_directories(tst_postgres_outage PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/postgres)
    kiosk_postgres_test(tst_postgres_outage postgres_outage_server)
endif()

# The settings file, the kiosk started over each engine.
kiosk_postgres_test(tst_postgres_settings postgres_server)
# The engines side by side, without a window.
kiosk_postgres_test(tst_tableengine postgres_server)

# The price list's tests once more over the server: the same program, the other engine.
if(TEST tst_pricelist)
    add_test(NAME tst_pricelist_postgres COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb-test.sh $<TARGET_FILE:tst_pricelist>)
    set_tests_properties(tst_pricelist_postgres PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_MEDIA_BACKEND=gstreamer;KIOSK_TEST_ENGINE=postgresql"
        TIMEOUT 900)
    kiosk_postgres_test(tst_pricelist_postgres postgres_server)
endif()

# The package's copy command, unpacked, fills a table made by the package's server script.
kiosk_postgres_test(package_installs_and_runs postgres_server)

# The README's commands for a salon's server, followed as they stand on a server of the
# test's own (with a TCP listener on a free port of the loopback).
add_test(NAME postgres_readme_server COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/postgres/readme-server.sh
    ${PROJECT_SOURCE_DIR} $<TARGET_FILE:kiosk-copy-to-server> ${SEED_DB})
set_tests_properties(postgres_readme_server PROPERTIES TIMEOUT 300)
