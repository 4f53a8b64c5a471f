# Neighbour discovery: the search, its steps and the neighbour-data
# workers. No windows here.
list(APPEND TNM_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/neighbourops.cpp
    ${CMAKE_CURRENT_LIST_DIR}/neighbourrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/neighbourtiming.cpp
    ${CMAKE_CURRENT_LIST_DIR}/neighbourstate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/discoverycontext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cdpstep.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nexthopsteps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/arpsweep.cpp
    ${CMAKE_CURRENT_LIST_DIR}/getneidatathread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/findneighborthread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/neighboursearch.cpp
)
