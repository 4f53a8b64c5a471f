# The topology star: its geometry alone, and the window.
tnm_add_test(test_starlayout SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_starlayout.cpp)
tnm_add_test(test_topology_window GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_topology_window.cpp)
# "Show Neighbor Information" through the connect dialog, to the star.
tnm_add_test(test_neighbour_workflow GUI LAB TIMEOUT 240
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_neighbour_workflow.cpp)
