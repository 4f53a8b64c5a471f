# The flow-chart canvas of the topology and trace windows.
list(APPEND TNM_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/diagramcanvas.h
    ${CMAKE_CURRENT_LIST_DIR}/diagramcanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/diagramitems.cpp
)
