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
# this version, and gives the date and the notes of the release.
file(READ "${LJ_DIST}/changelog" LJ_CHANGELOG)
string(REGEX MATCH "^letterjagt \\(([^)]+)\\)" _ "${LJ_CHANGELOG}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/changelog begins with version '${CMAKE_MATCH_1}', the project is ${PROJECT_VERSION}")
endif()
string(REGEX MATCH "\n -- ([^\n]*[^ ])  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)" _ "${LJ_CHANGELOG}")
set(LJ_MAINTAINER "${CMAKE_MATCH_1}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months "${CMAKE_MATCH_3}" _month)
math(EXPR _month "${_month} + 1")
string(LENGTH "${CMAKE_MATCH_2}" _len)
set(_day "${CMAKE_MATCH_2}")
if(_len EQUAL 1)
  set(_day "0${_day}")
endif()
if(_month LESS 10)
  set(_month "0${_month}")
endif()
set(LJ_RELEASE_DATE "${CMAKE_MATCH_4}-${_month}-${_day}")
# The notes: the first entry's items ("  * ...", continued on "    ..." lines).
string(REGEX MATCH "\n\n(.*)\n\n -- " _ "${LJ_CHANGELOG}")
string(REGEX REPLACE "\n    " " " _items "${CMAKE_MATCH_1}")
string(REPLACE "&" "&amp;" _items "${_items}")
string(REPLACE "<" "&lt;" _items "${_items}")
string(REPLACE ">" "&gt;" _items "${_items}")
string(REGEX REPLACE "  \\* ([^\n]*)" "          <li>\\1</li>" _items "${_items}")
set(LJ_RELEASE_NOTES "        <ul>\n${_items}\n        </ul>")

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
include(CPack)

# The packaging test (label "package"; make check leaves it out). Not in
# the sanitizer builds: they check the files, not the program's memory.
if(LJ_TESTS AND NOT LJ_SANITIZE AND NOT LJ_TSAN)
  enable_testing()
  add_test(NAME package
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/tests/package_test.sh" "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}" "${PROJECT_VERSION}")
  set_tests_properties(package PROPERTIES LABELS package TIMEOUT 300)
  add_test(NAME screenshots
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/tests/screenshots_test.sh" $<TARGET_FILE:letterjagt_pictures> "${CMAKE_CURRENT_SOURCE_DIR}/docs/screenshots")
endif()
