# Path tracing. The rules without sockets run anywhere; the ICMP sockets
# run alone in a network namespace of their own; the real traces run inside
# the namespace chain of tracelab.py (host -> r1 -> r2 -> l3sw -> dst), which
# a fixture builds before and removes after them, whatever their outcome.
# Without namespaces those tests report themselves skipped.
set(TNM_TRACELAB ${CMAKE_CURRENT_LIST_DIR}/tracelab.py)
set(TNM_TRACELAB_RUN ${CMAKE_BINARY_DIR}/tracelab-run)

tnm_add_test(test_icmp_match SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_icmp_match.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icmppackets.h TIMEOUT 30)
tnm_add_test(test_trace_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_trace_layout.cpp TIMEOUT 30)
tnm_add_test(test_trace_dialog GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_trace_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scriptedecho.h TIMEOUT 180)

# A test binary run through tracelab.py (exec: inside host; isolated: alone).
function(tnm_add_netns_test name how)
    cmake_parse_arguments(T "GUI;FIXTURE" "TIMEOUT" "SOURCES" ${ARGN})
    if(T_GUI AND TNM_CORE_ONLY)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE $<IF:$<BOOL:${T_GUI}>,tnmgui,tnmcore> Qt6::Test)
    target_compile_definitions(${name} PRIVATE
        TNM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        TNM_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_test(NAME ${name} COMMAND ${PYTHON3} ${TNM_TRACELAB} ${how} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TNM_TRACELAB_RUN=${TNM_TRACELAB_RUN}"
        LABELS "netns" SKIP_RETURN_CODE 77 TIMEOUT ${T_TIMEOUT})
    if(T_FIXTURE)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED tracelab RESOURCE_LOCK tracelab)
    endif()
endfunction()

tnm_add_netns_test(test_icmp_echo isolated SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_icmp_echo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icmppackets.h ${CMAKE_CURRENT_LIST_DIR}/icmpforger.h TIMEOUT 60)

add_test(NAME tracelab_up COMMAND ${PYTHON3} ${TNM_TRACELAB} up)
add_test(NAME tracelab_down COMMAND ${PYTHON3} ${TNM_TRACELAB} down)
set_tests_properties(tracelab_up PROPERTIES FIXTURES_SETUP tracelab LABELS "netns" RESOURCE_LOCK tracelab
    TIMEOUT 120 ENVIRONMENT "TNM_TRACELAB_RUN=${TNM_TRACELAB_RUN}")
set_tests_properties(tracelab_down PROPERTIES FIXTURES_CLEANUP tracelab LABELS "netns" RESOURCE_LOCK tracelab
    TIMEOUT 60 ENVIRONMENT "TNM_TRACELAB_RUN=${TNM_TRACELAB_RUN}")

# tnm-trace itself runs inside host; the test drives the lab from outside.
tnm_add_test(test_tnm_trace SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tnm_trace.cpp TIMEOUT 240)
if(TARGET test_tnm_trace)
    add_dependencies(test_tnm_trace tnm-trace)
    set_tests_properties(test_tnm_trace PROPERTIES FIXTURES_REQUIRED tracelab RESOURCE_LOCK tracelab
        SKIP_RETURN_CODE 77 LABELS "netns"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TNM_TRACELAB_RUN=${TNM_TRACELAB_RUN};TNM_TRACELAB=${TNM_TRACELAB}")
endif()
tnm_add_netns_test(test_trace_window exec GUI FIXTURE SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_trace_window.cpp
    TIMEOUT 240)
