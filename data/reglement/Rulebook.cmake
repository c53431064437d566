# Generators for the language directories under ${QUARN_RUN_DIR}, reusable by
# every fragment of data/: include this file (it guards itself) and call
#
#   quarn_rulebook(<outdir> <script.sql>...)  -> <outdir>/Reglement.ldb
#   quarn_flag(<outfile.png> <DE|GB>)         -> a drawn flag
#   quarn_lang_txt(<outdir> <display name>)   -> <outdir>/lang.txt
#
# Each appends its output to QUARN_SAMPLE_OUTPUTS, so the sampledata target
# builds it. The rule book's Descriptor gets the file type 640925 and the
# issue date "01.01.<current year>": the build stamps the year it runs in, so
# the sample rule book never reads as out of date. QUARN_REGLEMENT_SQL names
# the base script of the sample rule book; for another language pass it first
# and a script that renames after it, e.g.
#   quarn_rulebook(${QUARN_RUN_DIR}/GB ${QUARN_REGLEMENT_SQL} ${QUARN_REGLEMENT_DIR}/names_en.sql)
include_guard(GLOBAL)

set(QUARN_REGLEMENT_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUARN_REGLEMENT_SQL ${CMAKE_CURRENT_LIST_DIR}/reglement.sql)

add_executable(quarn_rulebook ${CMAKE_CURRENT_LIST_DIR}/quarn_rulebook.cpp)
target_link_libraries(quarn_rulebook PRIVATE Qt5::Gui PkgConfig::SQLITE3)
set_target_properties(quarn_rulebook PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The issue year lives in a stamp file that changes only when the year does,
# so the rule books are made again at the first configure of a new year (the
# run script configures at every call) and not at every build.
string(TIMESTAMP _quarn_year "%Y")
set(QUARN_REGLEMENT_VERSION "01.01.${_quarn_year}")
set(QUARN_REGLEMENT_STAMP ${CMAKE_BINARY_DIR}/reglement-version.txt)
set(_quarn_old_version "")
if(EXISTS ${QUARN_REGLEMENT_STAMP})
    file(READ ${QUARN_REGLEMENT_STAMP} _quarn_old_version)
endif()
if(NOT _quarn_old_version STREQUAL QUARN_REGLEMENT_VERSION)
    file(WRITE ${QUARN_REGLEMENT_STAMP} "${QUARN_REGLEMENT_VERSION}")
endif()

function(quarn_rulebook outdir)
    set(_out ${outdir}/Reglement.ldb)
    add_custom_command(OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
        COMMAND quarn_rulebook db ${_out} ${QUARN_REGLEMENT_VERSION} ${ARGN}
        DEPENDS quarn_rulebook ${ARGN} ${QUARN_REGLEMENT_STAMP}
        COMMENT "Generating rule book ${_out}"
        VERBATIM)
    set(QUARN_SAMPLE_OUTPUTS ${QUARN_SAMPLE_OUTPUTS} ${_out} PARENT_SCOPE)
endfunction()

function(quarn_flag outfile code)
    get_filename_component(_dir ${outfile} DIRECTORY)
    add_custom_command(OUTPUT ${outfile}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
        COMMAND quarn_rulebook flag ${outfile} ${code}
        DEPENDS quarn_rulebook
        COMMENT "Drawing flag ${outfile}"
        VERBATIM)
    set(QUARN_SAMPLE_OUTPUTS ${QUARN_SAMPLE_OUTPUTS} ${outfile} PARENT_SCOPE)
endfunction()

function(quarn_lang_txt outdir name)
    set(_out ${outdir}/lang.txt)
    add_custom_command(OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
        COMMAND quarn_rulebook text ${_out} ${name}
        DEPENDS quarn_rulebook
        COMMENT "Writing ${_out}"
        VERBATIM)
    set(QUARN_SAMPLE_OUTPUTS ${QUARN_SAMPLE_OUTPUTS} ${_out} PARENT_SCOPE)
endfunction()
