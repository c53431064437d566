# The transport's own files: sockets and interfaces, station table, send
# queue, heartbeat, liveness and traffic statistics; they build on the
# database folder's helpers alone. The message protocol and the stores
# above it (which need the results, entries and frame folders) are not
# among them. The separate sanitizer builds of the transport
# (tests/net/fuzz, tests/net/tsan) take this list; a transport file added
# to the folder belongs here too, or those builds fail to link. The list
# ends with the frame's seam for modal questions, through which the
# transport's message boxes run; QUARN_TRANSPORT_INCLUDES names the folders
# whose headers the list needs beside the database folder's.
set(QUARN_TRANSPORT_SOURCES
    IfManager.cpp IfManager.h
    NetPacket.cpp NetPacket.h
    NetStatistic.cpp NetStatistic.h
    QuarnAddress.cpp QuarnAddress.h
    QuarnNetIo.cpp QuarnNetIo.h
    QuarnNetLog.cpp QuarnNetLog.h
    QuarnNetStatistic.cpp QuarnNetStatistic.h
    QuarnReceivePath.cpp QuarnReceivePath.h
    QuarnSendQueue.cpp QuarnSendQueue.h
    QuarnStationIdentity.cpp QuarnStationIdentity.h
    QuarnStationTable.cpp QuarnStationTable.h)
list(TRANSFORM QUARN_TRANSPORT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND QUARN_TRANSPORT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../frame/LumoPrompt.cpp ${CMAKE_CURRENT_LIST_DIR}/../frame/LumoPrompt.h)
set(QUARN_TRANSPORT_INCLUDES ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../frame)
