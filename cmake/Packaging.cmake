# Installation into FHS places and the Debian package (bash scripts/package.sh).
# An installed program finds its templates and help in share/orvaks beside
# bin/ and keeps the user's register in $XDG_DATA_HOME/orvaks.
include(GNUInstallDirs)

install(TARGETS orvaks orvaks-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ORVAKS_TEMPLATES} ${ORVAKS_PROGRAM_DIR}/help.pdf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/orvaks)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/rs.dravlin.Orvaks.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/rs.dravlin.Orvaks.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/orvaks.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/orvaks-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME orvaks.png)
endforeach()

# Manual pages and the changelog compressed as Debian wants them (gzip -9n:
# no name or time stamp inside, so the package builds the same twice).
set(ORVAKS_GZ_DIR ${CMAKE_BINARY_DIR}/packaging)
set(ORVAKS_GZ_FILES)
# orvaks-db's page is made by the tool itself from the list its --help prints.
add_custom_command(
  OUTPUT ${ORVAKS_GZ_DIR}/orvaks-db.1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVAKS_GZ_DIR}
  COMMAND $<TARGET_FILE:orvaks-db> --man > ${ORVAKS_GZ_DIR}/orvaks-db.1
  DEPENDS orvaks-db
  VERBATIM)
foreach(source orvaks.1 orvaks-db.1 changelog)
  if(source STREQUAL "orvaks-db.1")
    set(from ${ORVAKS_GZ_DIR}/${source})
  else()
    set(from ${CMAKE_SOURCE_DIR}/packaging/${source})
  endif()
  add_custom_command(
    OUTPUT ${ORVAKS_GZ_DIR}/${source}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVAKS_GZ_DIR}
    COMMAND gzip -9n -c ${from} > ${ORVAKS_GZ_DIR}/${source}.gz
    DEPENDS ${from}
    VERBATIM)
  list(APPEND ORVAKS_GZ_FILES ${ORVAKS_GZ_DIR}/${source}.gz)
endforeach()
add_custom_target(orvaks-packaging-files ALL DEPENDS ${ORVAKS_GZ_FILES})
install(FILES ${ORVAKS_GZ_DIR}/orvaks.1.gz ${ORVAKS_GZ_DIR}/orvaks-db.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ORVAKS_GZ_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvaks)
set(CPACK_PACKAGE_VERSION ${ORVAKS_FILE_VERSION})
set(CPACK_PACKAGE_VENDOR ${ORVAKS_COMPANY_NAME})
set(CPACK_PACKAGE_CONTACT "${ORVAKS_COMPANY_NAME} <${ORVAKS_SUPPORT_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVAKS_WEB_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# xdg-utils opens the help and the web address with the desktop's programs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, xdg-utils")
# The PDF list embeds DejaVu Sans. Qt's platform plugins (the window's xcb,
# wayland and offscreen) are only recommended by its GUI library: an install
# without recommended packages would leave the program unable to show a
# window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-qpa-plugins")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "register of citizens' cheques taken as deferred payment")
# The synopsis is the summary; CPack indents these lines below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ORVAKS keeps the cheques a trading firm's shops take as deferred payment:
firms, shops and banks, every cheque checked against amount limits and the
control digits of the account, bank specifications, reports and payment
orders, a transfer for the accounting package, CSV, XLSX and PDF exports and
the Excel import. The register is one SQLite file in the user's data folder
or, for a chain of shops, a PostgreSQL server.")
include(CPack)
