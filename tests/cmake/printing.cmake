# The printing tests print into private CUPS schedulers that the test run starts and
# stops itself (tests/cups/print-server.sh): one with two capture queues ("capture" is
# its default, "capture2" a second choice), one without any printer, one that starts
# without printers and whose queues its test sets up itself, and one whose queues have
# printer descriptions of their own (tests/cups/*.ppd: the papers of roll and office
# printers) beside the default "capture", which has none. Clients reach
# them only through CUPS_SERVER; jobs land as files in the server's "jobs" folder.

# A Unix socket path must stay short; deep build folders get a folder in /tmp instead.
set(KIOSK_PRINT_SERVERS ${CMAKE_CURRENT_BINARY_DIR}/print-servers)
string(LENGTH "${KIOSK_PRINT_SERVERS}/printers/cups.sock" socket_path_length)
if(socket_path_length GREATER 100)
    string(MD5 build_hash "${CMAKE_CURRENT_BINARY_DIR}")
    string(SUBSTRING "${build_hash}" 0 12 build_hash)
    set(KIOSK_PRINT_SERVERS /tmp/kiosk-print-${build_hash})
endif()
set(KIOSK_PRINT_SERVER ${KIOSK_PRINT_SERVERS}/printers)
set(KIOSK_EMPTY_PRINT_SERVER ${KIOSK_PRINT_SERVERS}/no-printers)
set(KIOSK_NODEFAULT_PRINT_SERVER ${KIOSK_PRINT_SERVERS}/no-default)
set(KIOSK_PAPER_PRINT_SERVER ${KIOSK_PRINT_SERVERS}/papers)
set(print_server_script ${CMAKE_CURRENT_SOURCE_DIR}/cups/print-server.sh)

add_test(NAME print_server_start COMMAND sh ${print_server_script} start ${KIOSK_PRINT_SERVER} capture capture2)
add_test(NAME print_server_stop COMMAND sh ${print_server_script} stop ${KIOSK_PRINT_SERVER})
set_tests_properties(print_server_start PROPERTIES FIXTURES_SETUP print_server TIMEOUT 60)
set_tests_properties(print_server_stop PROPERTIES FIXTURES_CLEANUP print_server TIMEOUT 60)

add_test(NAME empty_print_server_start COMMAND sh ${print_server_script} start ${KIOSK_EMPTY_PRINT_SERVER})
add_test(NAME empty_print_server_stop COMMAND sh ${print_server_script} stop ${KIOSK_EMPTY_PRINT_SERVER})
set_tests_properties(empty_print_server_start PROPERTIES FIXTURES_SETUP empty_print_server TIMEOUT 60)
set_tests_properties(empty_print_server_stop PROPERTIES FIXTURES_CLEANUP empty_print_server TIMEOUT 60)

add_test(NAME nodefault_print_server_start COMMAND sh ${print_server_script} start ${KIOSK_NODEFAULT_PRINT_SERVER})
add_test(NAME nodefault_print_server_stop COMMAND sh ${print_server_script} stop ${KIOSK_NODEFAULT_PRINT_SERVER})
set_tests_properties(nodefault_print_server_start PROPERTIES FIXTURES_SETUP nodefault_print_server TIMEOUT 60)
set_tests_properties(nodefault_print_server_stop PROPERTIES FIXTURES_CLEANUP nodefault_print_server TIMEOUT 60)

add_test(NAME paper_print_server_start COMMAND sh ${print_server_script} start ${KIOSK_PAPER_PRINT_SERVER}
    capture roll58=roll58.ppd roll80=roll80.ppd roll80fixed=roll80fixed.ppd a4=a4.ppd letter=letter.ppd)
add_test(NAME paper_print_server_stop COMMAND sh ${print_server_script} stop ${KIOSK_PAPER_PRINT_SERVER})
set_tests_properties(paper_print_server_start PROPERTIES FIXTURES_SETUP paper_print_server TIMEOUT 60)
set_tests_properties(paper_print_server_stop PROPERTIES FIXTURES_CLEANUP paper_print_server TIMEOUT 60)

# A printer named by the user's environment would override the servers' own default.
set(print_environment "LPDEST=unset:" "PRINTER=unset:")

function(kiosk_print_test name fixture server)
    if(NOT TEST ${name})
        return()
    endif()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${fixture}
        ENVIRONMENT_MODIFICATION "${print_environment};CUPS_SERVER=set:${server}/cups.sock;KIOSK_PRINT_JOBS=set:${server}/jobs")
endfunction()

kiosk_print_test(tst_printing print_server ${KIOSK_PRINT_SERVER})
kiosk_print_test(tst_print_nodefault nodefault_print_server ${KIOSK_NODEFAULT_PRINT_SERVER})
kiosk_print_test(tst_print_paper paper_print_server ${KIOSK_PAPER_PRINT_SERVER})
# The receipt screen's own tests print nothing; a server without printers keeps them
# away from any real printer.
kiosk_print_test(tst_receipt_screen empty_print_server ${KIOSK_EMPTY_PRINT_SERVER})
