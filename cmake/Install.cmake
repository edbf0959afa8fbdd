# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts under the prefix, and the Debian package made
# from it by `cpack -G DEB`.
include(GNUInstallDirs)

set(VERZANT_APP_ID example.verzant.Verzant)
set(VERZANT_DESKTOP ${PROJECT_SOURCE_DIR}/resources/desktop)
set(VERZANT_ICONS ${PROJECT_SOURCE_DIR}/resources/icons)

install(TARGETS verzant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds the shipped database at <prefix>/share/verzant.
install(FILES ${PROJECT_SOURCE_DIR}/data/verzant.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/verzant)
# The school server's schema, run once by its administrator with psql -f.
install(FILES ${PROJECT_SOURCE_DIR}/share/verzant/skola.sql ${PROJECT_SOURCE_DIR}/share/verzant/skola-ucty.sql
    ${PROJECT_SOURCE_DIR}/share/verzant/pgbouncer.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/verzant)
install(FILES ${VERZANT_DESKTOP}/${VERZANT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${VERZANT_DESKTOP}/${VERZANT_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${VERZANT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VERZANT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The PNGs are rendered from the SVG by resources/icons/render.sh.
install(FILES ${VERZANT_ICONS}/${VERZANT_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${VERZANT_ICONS}/verzant-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${VERZANT_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Czech manual page and the Debian changelog, compressed as Debian wants
# them (-n: no name or time stamp, so that the package builds reproducibly).
set(VERZANT_MAN_PAGE ${CMAKE_BINARY_DIR}/verzant.1.gz)
set(VERZANT_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${VERZANT_MAN_PAGE}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/resources/man/verzant.1 > ${VERZANT_MAN_PAGE}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/man/verzant.1 VERBATIM)
add_custom_command(OUTPUT ${VERZANT_DEBIAN_CHANGELOG}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/resources/debian/changelog > ${VERZANT_DEBIAN_CHANGELOG}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog VERBATIM)
add_custom_target(verzant_package_docs ALL DEPENDS ${VERZANT_MAN_PAGE} ${VERZANT_DEBIAN_CHANGELOG})
install(FILES ${VERZANT_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VERZANT_DEBIAN_CHANGELOG} ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME verzant)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verzant)
set(CPACK_PACKAGE_VENDOR "Verzant team")
set(CPACK_PACKAGE_CONTACT "Verzant team <verzant@verzant.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Czech literature quiz: name the author of a literary work")
# Lines of the extended description stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Verzant shows a literary work and the student types who wrote it.\nA test has 20 works drawn from the topics the student ticks and ends\nwith a school grade from 1 to 5. The user interface is in Czech.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Verzant team <verzant@verzant.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A Debian revision of its own: the package keeps its changelog as
# changelog.Debian.gz beside the upstream files.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin, which no library links: X11 from
# qt6-qpa-plugins, Wayland from qt6-wayland; the history's SQLite driver is a
# plugin too. Without qt6-translations-l10n every dialog of Qt's own (files,
# buttons of message boxes) is in English. Print-outs and PDFs are set in
# DejaVu, which carries every Czech letter.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, libqt6sql6-sqlite, fonts-dejavu-core")
# Sending results to a school's server needs Qt's PostgreSQL driver, which
# only a school with skola.ini uses.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libqt6sql6-psql")
include(CPack)
