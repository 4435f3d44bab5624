# The technician's log is read from the program itself too, started as the launcher starts it.
target_compile_definitions(tst_log PRIVATE KIOSK_PROGRAM="$<TARGET_FILE:Project1>")
add_dependencies(tst_log Project1)
