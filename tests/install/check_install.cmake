# Installs the build into a private prefix and checks that the program finds
# what it looks for beside its executable, that the commands on the PATH
# lead there, and that the menu entry starts the installed program.
#   cmake -DBUILD=<build dir> -DPREFIX=<empty folder> -P check_install.cmake
foreach(var BUILD PREFIX)
    if(NOT ${var})
        message(FATAL_ERROR "usage: cmake -DBUILD=... -DPREFIX=... -P check_install.cmake")
    endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(failures)
macro(fail what)
    list(APPEND failures "${what}")
endmacro()

# The commands on the PATH lead to the program folder, which holds the
# manual and the samples beside the executables.
foreach(command tnm tnm-table)
    if(NOT EXISTS "${PREFIX}/bin/${command}")
        fail("bin/${command} missing")
    endif()
    file(REAL_PATH "${PREFIX}/bin/${command}" real)
    get_filename_component(folder "${real}" DIRECTORY)
    if(NOT EXISTS "${folder}/Talvex Network Management.html")
        fail("no manual beside ${real}")
    endif()
    foreach(sample Cisco_IOS_Interface_Table_Example.xls Cisco_CATOS_Interface_Table_Example.xls
                   Cisco_IOS_Configuration_Example.txt Cisco_CATOS_Configuration_Example.txt)
        if(NOT EXISTS "${folder}/Example/${sample}")
            fail("no Example/${sample} beside ${real}")
        endif()
    endforeach()
endforeach()

# The installed tool runs (an invalid address: no traffic, exit code 1).
execute_process(COMMAND "${PREFIX}/bin/tnm-table" -c public 127.0.0.300
                RESULT_VARIABLE status OUTPUT_VARIABLE json TIMEOUT 60)
if(NOT status EQUAL 1 OR NOT json MATCHES "\"snmpErr\":100")
    fail("installed tnm-table ended with ${status}: ${json}")
endif()

# The menu entry starts the installed program and names an installed icon.
set(entry "${PREFIX}/share/applications/tnm.desktop")
if(NOT EXISTS "${entry}")
    fail("no menu entry")
else()
    file(STRINGS "${entry}" exec REGEX "^Exec=")
    if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/tnm\"")
        fail("menu entry runs ${exec}")
    endif()
    file(STRINGS "${entry}" icon REGEX "^Icon=")
    string(REPLACE "Icon=" "" icon "${icon}")
    if(NOT EXISTS "${PREFIX}/share/icons/hicolor/scalable/apps/${icon}.svg")
        fail("no icon ${icon}")
    endif()
endif()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "install check failed:\n  ${text}")
endif()
message(STATUS "install check passed (${PREFIX})")
