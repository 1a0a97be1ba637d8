# The Debian package: cpack -G DEB in the build folder.
# The programs live together with Kesr.lng and the description files in lib/kesr (they read them beside
# themselves) and are linked into bin; the man page of kesr-cli is made from its --help.

if(TARGET kesr-cli)
  set(KESR_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/man/kesr-cli.1)
  find_program(KESR_GZIP gzip REQUIRED)
  add_custom_command(
    OUTPUT ${KESR_MAN_PAGE}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND $<TARGET_FILE:kesr-cli> --help > ${CMAKE_CURRENT_BINARY_DIR}/man/kesr-cli.help
    COMMAND ${CMAKE_COMMAND} -DHELP=${CMAKE_CURRENT_BINARY_DIR}/man/kesr-cli.help -DOUTPUT=${KESR_MAN_PAGE}
      -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND ${KESR_GZIP} -9nf ${KESR_MAN_PAGE}
    DEPENDS kesr-cli ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the man page of kesr-cli from its help"
    VERBATIM)
  add_custom_target(kesr_man_page ALL DEPENDS ${KESR_MAN_PAGE}.gz)
  install(FILES ${KESR_MAN_PAGE}.gz DESTINATION share/man/man1)
endif()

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
set(CPACK_PACKAGE_CONTACT "Kesr developers <kesr@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "save game editor for the space strategy game Kessarine")
set(CPACK_PACKAGE_DESCRIPTION "Kesr opens a save of Kessarine, lets you change the running game on dialog
pages (star systems, planets, colonies, ships, civilizations, research, leaders,
diplomacy) and writes it back byte for byte. kesr-cli does the same from scripts.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kesr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/kesr")
# Libraries from what the programs link; the toolkit's platform plugins are a package of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(KESR_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-translations-l10n")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
