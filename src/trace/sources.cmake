# Path tracing: the hop probe, the resolution of hops into devices and
# ports, the layout of the drawing and the conductor are core logic; the
# dialog and the result window are GUI.
list(APPEND TNM_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hopecho.h
    ${CMAKE_CURRENT_LIST_DIR}/hopecho.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tracerun.h
    ${CMAKE_CURRENT_LIST_DIR}/tracerun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tracethread.h
    ${CMAKE_CURRENT_LIST_DIR}/tracethread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/traceoids.h
    ${CMAKE_CURRENT_LIST_DIR}/pathresolution.h
    ${CMAKE_CURRENT_LIST_DIR}/pathresolution.cpp
    ${CMAKE_CURRENT_LIST_DIR}/switchports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tracedrawthread.h
    ${CMAKE_CURRENT_LIST_DIR}/tracedrawthread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tracelayout.h
    ${CMAKE_CURRENT_LIST_DIR}/tracelayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/traceview.h
    ${CMAKE_CURRENT_LIST_DIR}/traceconductor.h
    ${CMAKE_CURRENT_LIST_DIR}/traceconductor.cpp
)
list(APPEND TNM_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tracepictures.h
    ${CMAKE_CURRENT_LIST_DIR}/tracepictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ttracingresult.h
    ${CMAKE_CURRENT_LIST_DIR}/ttracingresult.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ttraceform.h
    ${CMAKE_CURRENT_LIST_DIR}/ttraceform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tracecommands.h
    ${CMAKE_CURRENT_LIST_DIR}/tracecommands.cpp
)
# The operations shared with neighbour discovery, until that area lists
# them itself.
if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/../discovery/sources.cmake)
    list(APPEND TNM_CORE_SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../discovery/neighbourops.h
        ${CMAKE_CURRENT_LIST_DIR}/../discovery/neighbourops.cpp
    )
endif()
