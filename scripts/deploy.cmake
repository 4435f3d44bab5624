# Copies the kiosk, the command that copies its price list to a server (COPY_TOOL) and the
# working-directory files into DEPLOY_DIR.
file(MAKE_DIRECTORY ${DEPLOY_DIR})
file(COPY ${PROGRAM} ${COPY_TOOL} DESTINATION ${DEPLOY_DIR})
file(COPY ${ASSETS}/1.mp3 ${ASSETS}/1.gif DESTINATION ${DEPLOY_DIR})
if(EXISTS ${DEPLOY_DIR}/tavum.mdb)
    message(STATUS "Keeping the existing price list ${DEPLOY_DIR}/tavum.mdb")
else()
    file(COPY ${SEED_DB} DESTINATION ${DEPLOY_DIR})
    message(STATUS "Installed the seed price list ${DEPLOY_DIR}/tavum.mdb")
endif()
