# The Debian package: cpack -G DEB in the build folder.
# The programs live in lib/kesr and read Kesr.lng and the description files beside
# themselves; those files and the demo game live in the data folder share/kesr and
# are linked into lib/kesr. bin holds links to the programs. The man page of
# kesr-cli is made from its --help, the changelog and the metainfo's releases from
# the release history.

set(KESR_MAINTAINER "Kesr developers <kesr@kesr.example.org>" CACHE STRING
  "The package's maintainer, as Name <address>")
set(KESR_HOMEPAGE "https://kesr.example.org" CACHE STRING
  "The project's web site; the metainfo's screenshots are under screenshots/ there")

include(${CMAKE_CURRENT_LIST_DIR}/ReleaseHistory.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/texts/history.txt)
kesr_release_history(${PROJECT_SOURCE_DIR}/resources/texts/history.txt "${KESR_MAINTAINER}"
  KESR_CHANGELOG KESR_RELEASES KESR_NEWEST_RELEASE)
if(NOT KESR_NEWEST_RELEASE STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The release history's newest version ${KESR_NEWEST_RELEASE} is not the project's ${PROJECT_VERSION}")
endif()

find_program(KESR_GZIP gzip REQUIRED)
set(KESR_PACKAGE_FILES ${CMAKE_CURRENT_BINARY_DIR}/package)
set(kesr_package_outputs)

# Compressed as Debian wants: best compression, no name or time stamp in the file.
function(kesr_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${KESR_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  set(kesr_package_outputs ${kesr_package_outputs} ${output} PARENT_SCOPE)
endfunction()

file(WRITE ${KESR_PACKAGE_FILES}/changelog.in "${KESR_CHANGELOG}")
configure_file(${KESR_PACKAGE_FILES}/changelog.in ${KESR_PACKAGE_FILES}/changelog COPYONLY)
kesr_gzip(${KESR_PACKAGE_FILES}/changelog ${KESR_PACKAGE_FILES}/changelog.gz)
install(FILES ${KESR_PACKAGE_FILES}/changelog.gz ${PROJECT_SOURCE_DIR}/resources/debian/copyright
  DESTINATION share/doc/kesr)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides
  DESTINATION share/lintian/overrides RENAME kesr)

if(TARGET kesr-cli)
  set(KESR_MAN_PAGE ${KESR_PACKAGE_FILES}/kesr-cli.1)
  add_custom_command(
    OUTPUT ${KESR_MAN_PAGE}.gz
    COMMAND $<TARGET_FILE:kesr-cli> --help > ${KESR_PACKAGE_FILES}/kesr-cli.help
    COMMAND ${CMAKE_COMMAND} -DHELP=${KESR_PACKAGE_FILES}/kesr-cli.help -DOUTPUT=${KESR_MAN_PAGE}
      -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND ${KESR_GZIP} -9nf ${KESR_MAN_PAGE}
    DEPENDS kesr-cli ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the man page of kesr-cli from its help"
    VERBATIM)
  list(APPEND kesr_package_outputs ${KESR_MAN_PAGE}.gz)
  install(FILES ${KESR_MAN_PAGE}.gz DESTINATION share/man/man1)
endif()

if(KESR_BUILD_GUI)
  configure_file(${PROJECT_SOURCE_DIR}/resources/kesr.1.in ${KESR_PACKAGE_FILES}/kesr.1 @ONLY)
  kesr_gzip(${KESR_PACKAGE_FILES}/kesr.1 ${KESR_PACKAGE_FILES}/kesr.1.gz)
  install(FILES ${KESR_PACKAGE_FILES}/kesr.1.gz DESTINATION share/man/man1)

  # The AppStream id is the homepage's host, reversed.
  string(REGEX MATCH "^https?://([^/:]+)" host "${KESR_HOMEPAGE}")
  string(REPLACE "." ";" parts "${CMAKE_MATCH_1}")
  list(REVERSE parts)
  list(JOIN parts "." KESR_APPSTREAM_ID)
  configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/kesr.metainfo.xml.in
    ${KESR_PACKAGE_FILES}/${KESR_APPSTREAM_ID}.metainfo.xml @ONLY)
  set(KESR_METAINFO ${KESR_PACKAGE_FILES}/${KESR_APPSTREAM_ID}.metainfo.xml)
  install(FILES ${KESR_METAINFO} DESTINATION share/metainfo)
endif()

add_custom_target(kesr_package_files ALL DEPENDS ${kesr_package_outputs})

# bin/kesr and bin/kesr-cli point into the program folder.
foreach(program kesr kesr-cli)
  if(TARGET ${program})
    install(CODE "
      set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
      file(MAKE_DIRECTORY \"\${bin}\")
      file(CREATE_LINK ../${KESR_PROGRAM_DIR}/${program} \"\${bin}/${program}\" SYMBOLIC)")
  endif()
endforeach()

set(CPACK_PACKAGE_NAME kesr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KESR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "save game editor for the space strategy game Kessarine")
# One line of the extended description is at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Kesr opens a save of Kessarine, lets you change the running game on
dialog pages (star systems, planets, colonies, ships, civilizations,
research, leaders, diplomacy) and writes it back byte for byte.
kesr-cli does the same from scripts.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kesr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KESR_HOMEPAGE}")
# Libraries from what the programs link; the toolkit's platform plugins are a package of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(KESR_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  # The standard buttons and dialogs in the editor's language come from it.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
