# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
#
# The program's messages in other languages: po/<language>.po compiled by
# msgfmt into <build>/locale/<language>/LC_MESSAGES/letterjagt.mo, where
# the program finds them when it runs from the build tree, and the Dutch
# one also as an array (LJ_DUTCH_CATALOGUE, a source to build into the
# program) for the page, which has no gettext. Included by the native build
# and by the page's (web/CMakeLists.txt).
set(LJ_PO_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(LJ_LANGUAGES nl)
set(LJ_LOCALE_OUT "${CMAKE_CURRENT_BINARY_DIR}/locale")
find_program(LJ_MSGFMT msgfmt REQUIRED)

set(lj_catalogues "")
foreach(language ${LJ_LANGUAGES})
  set(mo "${LJ_LOCALE_OUT}/${language}/LC_MESSAGES/letterjagt.mo")
  # --check: every translation has the same %s as its English.
  add_custom_command(OUTPUT "${mo}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${LJ_LOCALE_OUT}/${language}/LC_MESSAGES"
    COMMAND "${LJ_MSGFMT}" --check -o "${mo}" "${LJ_PO_DIR}/${language}.po"
    DEPENDS "${LJ_PO_DIR}/${language}.po" VERBATIM)
  list(APPEND lj_catalogues "${mo}")
endforeach()
add_custom_target(lj_messages ALL DEPENDS ${lj_catalogues})

set(LJ_DUTCH_CATALOGUE "${CMAKE_CURRENT_BINARY_DIR}/dutch_catalogue.cpp")
add_custom_command(OUTPUT "${LJ_DUTCH_CATALOGUE}"
  COMMAND ${CMAKE_COMMAND} -DIN=${LJ_LOCALE_OUT}/nl/LC_MESSAGES/letterjagt.mo -DOUT=${LJ_DUTCH_CATALOGUE}
          -DNAME=kDutchCatalogue -DSOURCE=po/nl.po -P "${LJ_PO_DIR}/../tools/embed_bytes.cmake"
  DEPENDS "${LJ_LOCALE_OUT}/nl/LC_MESSAGES/letterjagt.mo" "${LJ_PO_DIR}/../tools/embed_bytes.cmake" VERBATIM)

# The messages as the sources write them (xgettext), for the translators:
# `cmake --build build --target po-update` brings po/*.po up to date with
# them, and the test messages_translated checks that every one of them has
# its translation, and that no translation is left over.
if(NOT EMSCRIPTEN)
  find_program(LJ_XGETTEXT xgettext)
  find_program(LJ_MSGMERGE msgmerge)
  find_program(LJ_MSGCMP msgcmp)
  file(GLOB_RECURSE lj_message_sources RELATIVE "${CMAKE_SOURCE_DIR}" CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
  list(SORT lj_message_sources)
  set(lj_pot "${CMAKE_CURRENT_BINARY_DIR}/letterjagt.pot")
  set(lj_xgettext "${LJ_XGETTEXT}" --language=C++ --from-code=UTF-8 --keyword=Text --keyword=Plural:1,2 --keyword=N_
      --add-comments=TRANSLATORS: --package-name=letterjagt --directory=${CMAKE_SOURCE_DIR} -o "${lj_pot}" ${lj_message_sources})
  if(LJ_XGETTEXT AND LJ_MSGMERGE)
    set(lj_merges "")
    foreach(language ${LJ_LANGUAGES})
      list(APPEND lj_merges COMMAND "${LJ_MSGMERGE}" --quiet --update --backup=none "${LJ_PO_DIR}/${language}.po" "${lj_pot}")
    endforeach()
    add_custom_target(po-update COMMAND ${lj_xgettext} ${lj_merges} VERBATIM)
  endif()
  if(LJ_TESTS AND LJ_XGETTEXT AND LJ_MSGCMP)
    enable_testing()
    foreach(language ${LJ_LANGUAGES})
      add_test(NAME messages_translated_${language}
        COMMAND sh -c "\"$@\" && out=$(\"${LJ_MSGCMP}\" \"${LJ_PO_DIR}/${language}.po\" \"${lj_pot}\" 2>&1) && [ -z \"$out\" ] || { echo \"$out\"; echo 'po/${language}.po does not match the messages of the sources: cmake --build build --target po-update, then translate'; exit 1; }"
                sh ${lj_xgettext})
    endforeach()
  endif()
endif()
