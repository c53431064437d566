# Language assets beside the rule books: the English language directory GB
# (rule book with English names, flag, display name, the program's complete
# English translation), Qt's own translations for DE and GB, and the help
# files of both. DE's rule book, flag and lang.txt come from reglement.cmake.
#
# The program texts are German in the sources; i18n/Fenko_en.ts holds their
# English translation. After changing texts in the sources run
#   cmake --build <build dir> --target quarn_lupdate
# and fill in the new entries of the .ts file (Qt Linguist or any editor).
include(${CMAKE_CURRENT_LIST_DIR}/reglement/Rulebook.cmake)

set(_lang_gb ${QUARN_RUN_DIR}/GB)
set(_lang_de ${QUARN_RUN_DIR}/DE)

quarn_rulebook(${_lang_gb} ${QUARN_REGLEMENT_SQL} ${QUARN_REGLEMENT_DIR}/names_en.sql)
quarn_flag(${_lang_gb}/flag.png GB)
quarn_lang_txt(${_lang_gb} "English")

# The program's translation. "Fenko.qm" marks GB as completely translated, so
# no stand-in language is asked for.
set(_lang_ts ${CMAKE_CURRENT_LIST_DIR}/i18n/Fenko_en.ts)
add_custom_command(OUTPUT ${_lang_gb}/Fenko.qm
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_lang_gb}
    COMMAND Qt5::lrelease -silent ${_lang_ts} -qm ${_lang_gb}/Fenko.qm
    DEPENDS ${_lang_ts}
    COMMENT "Compiling the English translation"
    VERBATIM)
list(APPEND QUARN_SAMPLE_OUTPUTS ${_lang_gb}/Fenko.qm)

# Qt's own translations (standard buttons, dialogs) from the system's Qt,
# where the system has them (package qttranslations5-l10n).
get_target_property(_lang_qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${_lang_qmake} -query QT_INSTALL_TRANSLATIONS
    OUTPUT_VARIABLE _lang_qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
foreach(_lang_pair "DE;de" "GB;en")
    list(GET _lang_pair 0 _lang_dir)
    list(GET _lang_pair 1 _lang_qt)
    set(_lang_src ${_lang_qt_translations}/qtbase_${_lang_qt}.qm)
    if(EXISTS ${_lang_src})
        set(_lang_out ${QUARN_RUN_DIR}/${_lang_dir}/qtbase.qm)
        add_custom_command(OUTPUT ${_lang_out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARN_RUN_DIR}/${_lang_dir}
            COMMAND ${CMAKE_COMMAND} -E copy ${_lang_src} ${_lang_out}
            DEPENDS ${_lang_src}
            VERBATIM)
        list(APPEND QUARN_SAMPLE_OUTPUTS ${_lang_out})
    else()
        message(STATUS "No Qt translation ${_lang_src}: ${_lang_dir} goes without qtbase.qm")
    endif()
endforeach()

# The help files, German for DE and English for GB, with the same anchors
# (the programs open the help at their window's name). The help window looks
# for the file in the current language's directory, then the working
# directory, then the stand-in language's directory, then DE.
foreach(_lang_pair "DE;QuarnHelp.html" "GB;QuarnHelp_en.html")
    list(GET _lang_pair 0 _lang_dir)
    list(GET _lang_pair 1 _lang_file)
    set(_lang_help ${CMAKE_CURRENT_LIST_DIR}/help/${_lang_file})
    set(_lang_out ${QUARN_RUN_DIR}/${_lang_dir}/QuarnHelp.html)
    add_custom_command(OUTPUT ${_lang_out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARN_RUN_DIR}/${_lang_dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${_lang_help} ${_lang_out}
        DEPENDS ${_lang_help}
        VERBATIM)
    list(APPEND QUARN_SAMPLE_OUTPUTS ${_lang_out})
endforeach()

# Refreshes the .ts file from the sources (not part of the normal build).
add_custom_target(quarn_lupdate
    COMMAND Qt5::lupdate -silent -recursive -locations none -no-obsolete
        -source-language de -target-language en
        ${CMAKE_SOURCE_DIR}/library ${CMAKE_SOURCE_DIR}/programs
        -ts ${_lang_ts}
    VERBATIM)
