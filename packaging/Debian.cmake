# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build tree. dpkg-shlibdeps finds the libraries the
# binary links; the fonts are named here because nothing links them. `lintian` judges the
# result (tests/package/check-deb.sh).
set(CPACK_PACKAGE_NAME tobrella)
set(CPACK_PACKAGE_VERSION ${TOBRELLA_RELEASE})
set(CPACK_PACKAGE_VENDOR "Quenwick Designs")
set(CPACK_PACKAGE_CONTACT "Quenwick Designs <tobrella@quenwick.github.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four in a row for two players")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quenwick.github.io/tobrella/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of whoever builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game uses Qt's private gui API (workarounds/), whose ABI changes with every Qt release: like
# Debian's own packages that do, it depends on the exact private ABI it was built against, which
# Debian's Qt core library provides as a virtual package (qt6-base-abi up to Debian 12,
# qt6-base-private-abi since).
execute_process(COMMAND dpkg-query -W -f=\${Provides}\\n libqt6core6 libqt6core6t64
                OUTPUT_VARIABLE qt_provides ERROR_QUIET)
string(REGEX MATCH "qt6-base(-private)?-abi \\(= [^)]+\\)" TOBRELLA_QT_ABI "${qt_provides}")
if(NOT TOBRELLA_QT_ABI)
    message(WARNING "No installed Qt package names its private ABI: the .deb will not depend on it")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-urw-base35, fonts-liberation2")
if(TOBRELLA_QT_ABI)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${TOBRELLA_QT_ABI}")
endif()
# Packages the game works better with, one a line; joined into the comma-separated field.
set(tobrella_recommends
    qt6-wayland # Qt's Wayland plugin: native in Wayland sessions
    libcanberra-pulse # the sound theme's bell where the compositor rings none
    sound-theme-freedesktop # that bell
    qt6-translations-l10n # Qt's own texts, the dialogs' buttons among them
    fonts-dejavu-core # Hebrew
    fonts-noto-cjk) # Japanese, Korean and Chinese
list(JOIN tobrella_recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
# CPack puts the summary above this as the first line; lines stay within 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tobrella is four in a row on an 8 x 8 board. Two players take turns
dropping red and yellow discs into the columns; the first with four
discs in a line, across, up or diagonally, wins. Play against a friend
at the same computer, or let the computer take the yellow discs.")

# What Debian asks of every package: the copyright in its machine-readable form and the
# changelog, compressed without a time stamp (a native package names it changelog.gz).
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND ${TOBRELLA_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
            > ${PROJECT_BINARY_DIR}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(tobrella_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
