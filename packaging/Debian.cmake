# The Debian package: `cpack -G DEB` in a build tree. dpkg-shlibdeps finds the libraries the
# binary links; the fonts are named here because nothing links them.
set(CPACK_PACKAGE_NAME tobrella)
set(CPACK_PACKAGE_VERSION ${TOBRELLA_RELEASE})
set(CPACK_PACKAGE_VENDOR "Quenwick Designs")
set(CPACK_PACKAGE_CONTACT "Quenwick Designs <tobrella@quenwick.github.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four in a row for two players")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quenwick.github.io/tobrella/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-urw-base35, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Tobrella is four in a row on an 8 x 8 board. Two players take turns dropping red and yellow
discs into the columns; the first with four discs in a line, across, up or diagonally, wins.
Play against a friend at the same computer, or let the computer take the yellow discs.")

include(CPack)
