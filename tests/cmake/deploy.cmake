add_test(NAME deploy_keeps_price_list
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/deploy-test.sh $<TARGET_FILE:Project1> $<TARGET_FILE:kiosk-copy-to-server>
            ${SEED_DB} ${PROJECT_SOURCE_DIR}/assets/deploy ${PROJECT_SOURCE_DIR}/scripts/deploy.cmake)
