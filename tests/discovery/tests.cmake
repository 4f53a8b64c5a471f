# Neighbour discovery: its rules alone, the search against the simulated
# devices (127.0.0.88 relays to one of them), and tnm-table --neighbours.
tnm_add_test(test_neighbour_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_neighbour_rules.cpp)
tnm_add_test(test_discovery LAB LOCKS 127.0.0.88:161 TIMEOUT 300
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_discovery.cpp)
tnm_add_test(test_tnm_table_neighbours LAB TIMEOUT 180
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tnm_table_neighbours.cpp)
if(TARGET test_tnm_table_neighbours)
    add_dependencies(test_tnm_table_neighbours tnm-table)
endif()
