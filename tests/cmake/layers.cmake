# The layers, as the build enforces them: a source file of a library includes one header
# with that library's own include path and libraries, and builds only where the header
# lies in the library's own folder or in one below it. A probe that must not build passes
# when the compiler reports the header as not found (not on any other failure); its
# counterpart in the same library, a header the layers allow, shows that the probe itself
# builds. The probes are built on demand, one at a time, in this build folder.
function(kiosk_layer_probe library header expectation)
    string(MAKE_C_IDENTIFIER "layer_${library}_${header}" name)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/layer_probes/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_link_libraries(${name} PRIVATE $<TARGET_PROPERTY:${library},LINK_LIBRARIES>)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${name})
    if(expectation STREQUAL "refused")
        set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
    endif()
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK layer_probes LABELS layers TIMEOUT 300)
endfunction()

# The foundation sees no screen folder.
kiosk_layer_probe(kiosk_core Unit1.h refused)
kiosk_layer_probe(kiosk_core Unit3.h refused)
kiosk_layer_probe(kiosk_core Unit10.h refused)
kiosk_layer_probe(kiosk_core table.h refused)
kiosk_layer_probe(kiosk_core category.h allowed)
# A screen folder sees the foundation and not the shell; the catalogue does not see the bill
# (it hands the bill its amounts through core/category.h), the bill sees the catalogue
# (its named function checkedPrices(), catalogue/catalogue.h).
kiosk_layer_probe(kiosk_catalogue Unit1.h refused)
kiosk_layer_probe(kiosk_catalogue Unit10.h refused)
kiosk_layer_probe(kiosk_catalogue Unit11.h refused)
kiosk_layer_probe(kiosk_catalogue screens.h allowed)
kiosk_layer_probe(kiosk_billing Unit1.h refused)
kiosk_layer_probe(kiosk_billing Unit11.h refused)
kiosk_layer_probe(kiosk_billing catalogue.h allowed)
kiosk_layer_probe(kiosk_pricelist Unit1.h refused)
kiosk_layer_probe(kiosk_pricelist Unit3.h refused)
kiosk_layer_probe(kiosk_pricelist Unit10.h refused)
kiosk_layer_probe(kiosk_pricelist table.h allowed)
