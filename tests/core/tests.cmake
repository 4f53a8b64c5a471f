tnm_add_test(test_session SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_session.cpp)
tnm_add_test(test_mainform GUI LAB SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainform.cpp)
tnm_add_test(test_commands GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_commands.cpp)
