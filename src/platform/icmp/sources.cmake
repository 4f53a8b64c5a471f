# ICMP echo with a chosen TTL, for the path trace's hop probe.
list(APPEND TNM_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/icmpecho.h
    ${CMAKE_CURRENT_LIST_DIR}/icmpmatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icmpecho_linux.cpp
)
