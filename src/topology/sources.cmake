# The topology window: the star's geometry is core logic, the window GUI.
list(APPEND TNM_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/starlayout.cpp
)
list(APPEND TNM_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/topologypictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tdisplaytopology.cpp
    ${CMAKE_CURRENT_LIST_DIR}/topologycommands.cpp
)
