# The German language directory DE: rule book generated from
# reglement/reglement.sql, its display name and its flag. The generators
# themselves live in reglement/Rulebook.cmake for the other languages' use.
include(${CMAKE_CURRENT_LIST_DIR}/reglement/Rulebook.cmake)

quarn_rulebook(${QUARN_RUN_DIR}/DE ${QUARN_REGLEMENT_SQL})
quarn_lang_txt(${QUARN_RUN_DIR}/DE "Deutsch")
quarn_flag(${QUARN_RUN_DIR}/DE/flag.png DE)
