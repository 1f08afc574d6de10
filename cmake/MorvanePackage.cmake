# The Debian package: `make package` (or `cpack` in a build folder) turns what `cmake --install`
# puts under a prefix into morvane_<version>_<arch>.deb, installing under /usr. scripts/check-package
# lints it and tries it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_CONTACT "Morvane maintainers <maintainers@users.noreply.c-seed-1d0b8163.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Debian wants no symbols in what it installs; the build folder keeps them for debugging.
set(CPACK_STRIP_FILES ON)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browse and search a catalogue of bands, line-ups and records")
# Debian shows the lines as they are written here, so they stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[Morvane is the companion viewer of a reference catalogue of bands: their
histories, line-ups, discographies and the compilations they appear on.
The catalogue, a folder of web pages, comes with the program.
.
Its browser window shows the catalogue with Back, Forward, Home, an address
box, find in page, zoom and printing. The Search dialog looks through the
whole catalogue for band names, personnel listings, discographies,
compilations or all text, and shows the matches as a page of links into
the catalogue that sorts again at a click. The command morvane-search runs
the same searches from a terminal.]])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MORVANE_HOMEPAGE})
# The libraries come from what the programs link; Qt WebEngine's library brings its helper
# program, libqt6webenginecore6-bin, along.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
