# Installing Morvane, in the layout of a desktop program on Linux: the programs in <prefix>/bin, the
# bundled catalogue in <prefix>/share/morvane/orlentis (found from the programs' own folder, so the
# installed tree can be moved as a whole), a menu entry with its icons and software-centre metadata,
# the manual pages, and the copyright notice.
#
#   cmake --install build                      # under /usr/local, or CMAKE_INSTALL_PREFIX
#   cmake --install build --prefix ~/.local    # under a prefix of one's own
#
# `make package` builds the Debian package of the same files (cmake/MorvanePackage.cmake).

include(GNUInstallDirs)

# The documentation folder carries the package's name, which is in lower case.
set(MORVANE_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/morvane)
set(MORVANE_INSTALL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/morvane)
set(MORVANE_APP_ID org.example.morvane)
# Where a software centre would fetch the screenshots the package also carries in
# <prefix>/share/morvane/screenshots; the metadata must name them by a web address.
set(MORVANE_HOMEPAGE "https://morvane.example.org/" CACHE STRING "The project's web site, ending in /")

# The programs find the installed catalogue from their own folder.
file(RELATIVE_PATH morvane_catalogue_from_programs ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/morvane/orlentis)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/engine/datafolder.cpp TARGET_DIRECTORY morvane_engine
             APPEND PROPERTY COMPILE_DEFINITIONS MORVANE_INSTALLED_CATALOGUE="${morvane_catalogue_from_programs}")

set(morvane_programs morvane-search)
if(MORVANE_BUILD_GUI)
    list(APPEND morvane_programs morvane)
endif()
install(TARGETS ${morvane_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A result page a search left in the build folder's catalogue is no part of what is installed.
install(DIRECTORY ${CMAKE_BINARY_DIR}/orlentis
        DESTINATION ${MORVANE_INSTALL_SHARE_DIR}
        PATTERN result.html EXCLUDE)

# Manual pages and the changelog are installed compressed, as Debian wants them; -n leaves the name
# and the time out of the archive, so the same sources give the same bytes.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
set(morvane_compressed_files)
function(morvane_install_compressed source destination)
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9n --stdout ${source} > ${output}
        DEPENDS ${source}
        VERBATIM)
    install(FILES ${output} DESTINATION ${destination})
    set(morvane_compressed_files ${morvane_compressed_files} ${output} PARENT_SCOPE)
endfunction()

morvane_install_compressed(${PROJECT_SOURCE_DIR}/packaging/morvane-search.1 ${CMAKE_INSTALL_MANDIR}/man1)
if(MORVANE_BUILD_GUI)
    morvane_install_compressed(${PROJECT_SOURCE_DIR}/packaging/morvane.1 ${CMAKE_INSTALL_MANDIR}/man1)
endif()
morvane_install_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${MORVANE_INSTALL_DOC_DIR})
add_custom_target(morvane_compressed_docs ALL DEPENDS ${morvane_compressed_files})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${MORVANE_INSTALL_DOC_DIR})

if(MORVANE_BUILD_GUI)
    install(FILES ${PROJECT_SOURCE_DIR}/shell/resources/morvane.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/shell/resources/icons/morvane-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME morvane.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/shell/resources/icons/morvane.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

    configure_file(${PROJECT_SOURCE_DIR}/packaging/metainfo.xml.in
                   ${CMAKE_BINARY_DIR}/packaging/${MORVANE_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${MORVANE_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/screenshots
            DESTINATION ${MORVANE_INSTALL_SHARE_DIR})
endif()
