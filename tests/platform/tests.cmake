# The single-instance lock, tried with copies of the program.
tnm_add_test(test_singleinstance GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_singleinstance.cpp)
if(TARGET test_singleinstance AND TARGET tnm)
    add_dependencies(test_singleinstance tnm)
endif()
