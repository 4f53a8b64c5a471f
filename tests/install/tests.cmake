# cmake --install into a private prefix (the program and its menu entry are
# not in core-only builds).
if(NOT TNM_CORE_ONLY)
    add_test(NAME install_layout
        COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                -P ${CMAKE_CURRENT_LIST_DIR}/check_install.cmake)
    set_tests_properties(install_layout PROPERTIES LABELS install TIMEOUT 120)
endif()
