tnm_add_test(test_diagram GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_diagram.cpp)
