# The TFTP receiver of configuration uploads.
list(APPEND TNM_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tftppacket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/netasciidecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tftpfilename.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tftpfilesink_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tftpsettings.h
    ${CMAKE_CURRENT_LIST_DIR}/tftptransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tftplistener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tftpserver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/routedaddress_posix.cpp
)
