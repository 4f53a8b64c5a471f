tnm_add_test(test_workbook
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/test_workbook.cpp
        ${CMAKE_CURRENT_LIST_DIR}/biffbuilder.cpp
        ${CMAKE_CURRENT_LIST_DIR}/biffrecordscan.cpp
        ${CMAKE_CURRENT_LIST_DIR}/workbooktables.cpp
    TIMEOUT 120)
tnm_add_test(test_hostileworkbooks
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/test_hostileworkbooks.cpp
        ${CMAKE_CURRENT_LIST_DIR}/biffbuilder.cpp)
