# Helpers shared by every folder of the project.

# quarn_library(<name> DEPENDS <lower targets> [QT <Qt5 components>] [EXTRA <libs>]
#               [EXCLUDE <files>])
# Sources are all .cpp/.h files of the calling folder, so folders can grow
# without everybody editing the same list. EXCLUDE leaves files of the folder
# out (a program's main file, which its executable adds).
function(quarn_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;QT;EXTRA;EXCLUDE" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    foreach(f ${ARG_EXCLUDE})
        list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
    set(_qt)
    foreach(c ${ARG_QT})
        list(APPEND _qt Qt5::${c})
    endforeach()
    set(_cpp ${_src})
    list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
    if(_cpp)
        add_library(${name} STATIC ${_src})
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${_qt} ${ARG_EXTRA})
    else()
        # A folder without code yet still takes its place in the chain.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${_qt} ${ARG_EXTRA})
    endif()
endfunction()

# quarn_program(<name> DEPENDS <libraries> [SOURCES <files>])
# Without SOURCES every .cpp/.h/.qrc of the calling folder is compiled in; a
# program whose classes live in a library target of its own names only its
# main file.
function(quarn_program name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
    if(ARG_SOURCES)
        set(_src ${ARG_SOURCES})
    else()
        file(GLOB _src CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/*.h
            ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    endif()
    add_executable(${name} ${_src})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    add_dependencies(${name} sampledata)
endfunction()

# quarn_tests(LIBS <targets>): one test executable per tst_*.cpp of the calling
# folder. Every test runs isolated (own HOME, XDG_CONFIG_HOME, TMPDIR, offscreen
# Qt, a network namespace holding only loopback) through tests/isolate.sh.
function(quarn_tests)
    cmake_parse_arguments(ARG "" "" "LIBS;EXTRA_SOURCES" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(t ${_tests})
        get_filename_component(_name ${t} NAME_WE)
        quarn_test(${_name} SOURCES ${t} ${ARG_EXTRA_SOURCES} LIBS ${ARG_LIBS})
    endforeach()
endfunction()

# quarn_test(<name> SOURCES <files> LIBS <targets> [LABELS <labels>] [ARGS <args>])
function(quarn_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
    target_compile_definitions(${name} PRIVATE
        QUARN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
        QUARN_SAMPLE_DIR="${CMAKE_BINARY_DIR}/run"
        QUARN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_dependencies(${name} sampledata)
    add_test(NAME ${name}
        COMMAND ${CMAKE_SOURCE_DIR}/tests/isolate.sh $<TARGET_FILE:${name}> ${ARG_ARGS})
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
