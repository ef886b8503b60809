# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
#
# Installation in the layout of a Debian game, and the .deb (make package).
include(GNUInstallDirs)

set(LJ_INSTALL_GAMESDIR "games" CACHE STRING "Where the program is installed, under the prefix")
set(LJ_HOMEPAGE "https://github.com/letterjagt/letterjagt" CACHE STRING "The project's home page")
# The screenshots are kept in the repository (docs/screenshots), and the
# metadata shows the ones of the release's tag.
set(LJ_SCREENSHOT_URL "https://raw.githubusercontent.com/letterjagt/letterjagt/v${PROJECT_VERSION}/docs/screenshots"
    CACHE STRING "Where the metadata's screenshots are published")
set(LJ_APPSTREAM_ID "io.github.letterjagt.letterjagt")
set(LJ_DIST "${CMAKE_CURRENT_SOURCE_DIR}/dist")
set(LJ_DIST_OUT "${CMAKE_CURRENT_BINARY_DIR}/dist")

# The release is described once, in the changelog: its first entry must be
# this version, and gives the date and the notes of the release. The game
# is built where Debian's tools are, so dpkg-parsechangelog reads it.
find_program(LJ_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${LJ_DIST}/changelog")
function(lj_changelog field out)
  execute_process(COMMAND "${LJ_PARSECHANGELOG}" -l "${LJ_DIST}/changelog" -S ${field}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
lj_changelog(Version _version)
if(NOT _version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/changelog begins with version '${_version}', the project is ${PROJECT_VERSION}")
endif()
lj_changelog(Maintainer LJ_MAINTAINER)
lj_changelog(Timestamp LJ_RELEASE_TIMESTAMP)
execute_process(COMMAND date -u -d "@${LJ_RELEASE_TIMESTAMP}" +%F
                OUTPUT_VARIABLE LJ_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# The release in the metadata: the entry's items ("  * ...", continued on
# "    ..." lines), after its heading line and the " ." under it, made into
# AppStream's <releases> by appstreamcli where it is installed, else here.
lj_changelog(Changes _items)
string(REGEX REPLACE "^\n*[^\n]*\n\\.\n" "" _items "${_items}")
string(REGEX REPLACE "\n    " " " _items "${_items}")
find_program(LJ_APPSTREAMCLI appstreamcli)
if(LJ_APPSTREAMCLI)
  # Its news in YAML, each item one quoted string.
  string(REPLACE "\\" "\\\\" _yaml "${_items}")
  string(REPLACE "\"" "\\\"" _yaml "${_yaml}")
  string(REGEX REPLACE "  \\* ([^\n]*)" "- \"\\1\"" _yaml "${_yaml}")
  file(WRITE "${LJ_DIST_OUT}/news.yaml" "---\nVersion: ${PROJECT_VERSION}\nDate: ${LJ_RELEASE_DATE}\nDescription:\n${_yaml}\n")
  execute_process(COMMAND "${LJ_APPSTREAMCLI}" news-to-metainfo --format=yaml "${LJ_DIST_OUT}/news.yaml" -
                  OUTPUT_VARIABLE LJ_RELEASES OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
else()
  string(REPLACE "&" "&amp;" _items "${_items}")
  string(REPLACE "<" "&lt;" _items "${_items}")
  string(REPLACE ">" "&gt;" _items "${_items}")
  string(REGEX REPLACE "  \\* ([^\n]*)" "          <li>\\1</li>" _items "${_items}")
  set(LJ_RELEASES "  <releases>
    <release version=\"${PROJECT_VERSION}\" date=\"${LJ_RELEASE_DATE}\">
      <description>
        <ul>
${_items}
        </ul>
      </description>
    </release>
  </releases>")
endif()

# The man page and the changelog, compressed as Debian wants them (no
# timestamp, so that builds are reproducible).
configure_file("${LJ_DIST}/letterjagt.6.in" "${LJ_DIST_OUT}/letterjagt.6" @ONLY)
configure_file("${LJ_DIST}/letterjagt.metainfo.xml.in" "${LJ_DIST_OUT}/${LJ_APPSTREAM_ID}.metainfo.xml" @ONLY)
find_program(LJ_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${LJ_DIST_OUT}/letterjagt.6.gz"
  COMMAND "${LJ_GZIP}" -9nc "${LJ_DIST_OUT}/letterjagt.6" > "${LJ_DIST_OUT}/letterjagt.6.gz"
  DEPENDS "${LJ_DIST_OUT}/letterjagt.6" VERBATIM)
add_custom_command(OUTPUT "${LJ_DIST_OUT}/changelog.gz"
  COMMAND "${LJ_GZIP}" -9nc "${LJ_DIST}/changelog" > "${LJ_DIST_OUT}/changelog.gz"
  DEPENDS "${LJ_DIST}/changelog" VERBATIM)

# The pictures: icons at build time, screenshots on request (make screenshots).
add_executable(letterjagt_pictures tools/pictures.cpp)
target_link_libraries(letterjagt_pictures PRIVATE lj_game lj_headless lj_render)
# It plays its game as the tests do, waiting for the same screens.
target_include_directories(letterjagt_pictures PRIVATE tests)
set(LJ_ICON_SIZES 16 22 24 32 48 64 128 256)
set(LJ_ICONS "")
foreach(size ${LJ_ICON_SIZES})
  list(APPEND LJ_ICONS "${LJ_DIST_OUT}/icons/hicolor/${size}x${size}/apps/letterjagt.png")
endforeach()
add_custom_command(OUTPUT ${LJ_ICONS}
  COMMAND letterjagt_pictures icons "${LJ_DIST_OUT}/icons"
  DEPENDS letterjagt_pictures VERBATIM)
add_custom_target(lj_dist ALL DEPENDS ${LJ_ICONS} "${LJ_DIST_OUT}/letterjagt.6.gz" "${LJ_DIST_OUT}/changelog.gz")
add_custom_target(screenshots
  COMMAND letterjagt_pictures screenshots "${CMAKE_CURRENT_SOURCE_DIR}/docs/screenshots"
  DEPENDS letterjagt_pictures VERBATIM)

install(TARGETS letterjagt RUNTIME DESTINATION "${LJ_INSTALL_GAMESDIR}")
install(FILES "${LJ_DIST_OUT}/letterjagt.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${LJ_DIST}/letterjagt.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${LJ_DIST_OUT}/${LJ_APPSTREAM_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${LJ_DIST_OUT}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${LJ_DIST}/copyright" "${LJ_DIST_OUT}/changelog.gz" README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
foreach(language ${LJ_LANGUAGES})
  install(FILES "${LJ_LOCALE_OUT}/${language}/LC_MESSAGES/letterjagt.mo" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES")
endforeach()

# The .deb. Its dependencies are the shared libraries' packages
# (dpkg-shlibdeps) and the console font the window draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME letterjagt)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${LJ_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LJ_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dutch word-search quiz for one to three players")
# CPack indents the lines and turns the empty one into " .".
set(CPACK_PACKAGE_DESCRIPTION "Letterjagt (Dutch for letter hunt) hides a Dutch word of 9 to 12 letters
in a field of random capitals. While the points at stake count down, the
players search; at 15 and at 5 points a letter of the word starts to blink
as a hint. The first to press his own key has 25 seconds to type the word:
right, and he earns the points; wrong, and the others get them. After 10
rounds the results screen ranks the players.

The game is played on one keyboard and one 80x25 text screen, in a
terminal or in a window of its own, in colour or monochrome, with the
sound of a PC speaker.")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Every time in the .deb is the release's, from the changelog, as dh sets
# them (unless SOURCE_DATE_EPOCH says otherwise where cpack runs): a .deb of
# the same sources is the same to the bit, whenever it is made.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/cpack_release_time.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}"
  CONTENT "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} @LJ_RELEASE_TIMESTAMP@)\nendif()\n" @ONLY)
include(CPack)

# The packaging tests (label "package"; make check leaves them out): this
# tree installed and packed by cpack, and the sources built as a Debian
# package with dh (where debhelper is). Not in the sanitizer builds: they
# check the files, not the program's memory.
if(LJ_TESTS AND NOT LJ_SANITIZE AND NOT LJ_TSAN)
  enable_testing()
  set(lj_package_test sh "${CMAKE_CURRENT_SOURCE_DIR}/tests/package_test.sh")
  # tests/debian is a packager's debian/ to copy as it is: its changelog and
  # copyright are the project's own, kept the same.
  add_test(NAME debian_files COMMAND sh -c "cmp dist/changelog tests/debian/changelog && cmp dist/copyright tests/debian/copyright"
           WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set_tests_properties(debian_files PROPERTIES LABELS package)
  add_test(NAME package COMMAND ${lj_package_test} tree "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_VERSION}" "${CMAKE_BINARY_DIR}")
  # Their costs (seconds, about) make ctest start the longest tests first.
  set_tests_properties(package PROPERTIES LABELS package TIMEOUT 300 COST 4)
  find_program(LJ_DH dh)
  if(LJ_DH)
    add_test(NAME package_debian COMMAND ${lj_package_test} debian "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_VERSION}")
    set_tests_properties(package_debian PROPERTIES LABELS package TIMEOUT 600 COST 30)
  else()
    message(STATUS "No debhelper: the test of the Debian package build is left out")
  endif()
  add_test(NAME screenshots
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/tests/screenshots_test.sh" $<TARGET_FILE:letterjagt_pictures> "${CMAKE_CURRENT_SOURCE_DIR}/docs/screenshots")
endif()
