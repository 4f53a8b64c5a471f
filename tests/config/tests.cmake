tnm_add_test(test_configanalysis SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_configanalysis.cpp TIMEOUT 60)
tnm_add_test(test_configwindow GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_configwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/configfixture.h TIMEOUT 120)
tnm_add_test(test_configdocuments GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_configdocuments.cpp
    ${CMAKE_CURRENT_LIST_DIR}/configfixture.h TIMEOUT 240)
tnm_add_test(test_tftpreceiver SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tftpreceiver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tftptestclient.h TIMEOUT 180)
# Binds UDP port 69 of every address, as the program does.
tnm_add_test(test_tnm_config LAB LOCKS udp:69 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tnm_config.cpp TIMEOUT 300)
if(TARGET test_tnm_config)
    add_dependencies(test_tnm_config tnm-config)
endif()
tnm_add_test(test_confupload GUI LAB LOCKS udp:69 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_confupload.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tftptestclient.h TIMEOUT 300)
