# The Debian packages: `make package` (or `cpack` in a build folder) turns what `cmake --install`
# puts under a prefix into two packages installing under /usr, one for each install component:
# morvane_<version>_<arch>.deb, the programs, and morvane-data_<version>_all.deb, the catalogue
# and the screenshots, which morvane depends on. scripts/check-package lints them and tries them.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL morvane data)
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_CONTACT "Morvane maintainers <maintainers@users.noreply.c-seed-1d0b8163.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Debian wants no symbols in what it installs; the build folder keeps them for debugging.
set(CPACK_STRIP_FILES ON)

# Each package's description begins with its own summary line. No summary is set for both, since
# CPack would put it before each; Debian shows the lines as they are written here, so they stay
# within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_MORVANE_PACKAGE_NAME morvane)
set(CPACK_DEBIAN_MORVANE_DESCRIPTION [[browse and search a catalogue of bands, line-ups and records
Morvane is the companion viewer of a reference catalogue of bands: their
histories, line-ups, discographies and the compilations they appear on.
The catalogue, a folder of web pages, comes with the program.
.
Its browser window shows the catalogue with Back, Forward, Home, an address
box, find in page, zoom and printing. The Search dialog looks through the
whole catalogue for band names, personnel listings, discographies,
compilations or all text, and shows the matches as a page of links into
the catalogue that sorts again at a click. The command morvane-search runs
the same searches from a terminal.]])

set(CPACK_DEBIAN_DATA_PACKAGE_NAME morvane-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION [[catalogue of bands, line-ups and records for Morvane
The reference catalogue that Morvane browses and searches: a folder of web
pages on invented bands, their histories, line-ups and discographies, the
compilations they appear on, an index of the bands from A to Z, and the
pictures and style sheet the pages use. Besides it, the screenshots of
Morvane that software centres show.]])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MORVANE_HOMEPAGE})
# The libraries come from what the programs link; Qt WebEngine's library brings its helper
# program, libqt6webenginecore6-bin, along. The catalogue comes in the version built with them.
set(CPACK_DEBIAN_MORVANE_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_MORVANE_PACKAGE_DEPENDS "morvane-data (= ${PROJECT_VERSION})")
# A web or mail link the reader clicks opens through xdg-open, in the desktop's own program.
set(CPACK_DEBIAN_MORVANE_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
