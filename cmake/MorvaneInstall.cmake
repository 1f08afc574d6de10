# Installing Morvane, in the layout of a desktop program on Linux: the programs in <prefix>/bin, the
# bundled catalogue in <prefix>/share/morvane/orlentis (found from the programs' own folder, so the
# installed tree can be moved as a whole), a menu entry with its icons and software-centre metadata,
# the manual pages, and the copyright notice.
#
#   cmake --install build                      # under /usr/local, or CMAKE_INSTALL_PREFIX
#   cmake --install build --prefix ~/.local    # under a prefix of one's own
#
# `make package` builds the Debian packages of the same files (cmake/MorvanePackage.cmake), one
# for each install component: `morvane`, the programs with their menu entry, icons, metadata and
# manual pages, and `data`, the catalogue and the screenshots, which are the same on every
# architecture. Each carries the copyright notice and the changelog in a documentation folder
# named after its package.

include(GNUInstallDirs)

# The documentation folders carry the packages' names, which are in lower case.
set(MORVANE_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/morvane)
set(MORVANE_INSTALL_DATA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/morvane-data)
set(MORVANE_INSTALL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/morvane)
set(MORVANE_APP_ID org.example.morvane)
# Where a software centre would fetch the screenshots the package also carries in
# <prefix>/share/morvane/screenshots; the metadata must name them by a web address.
set(MORVANE_HOMEPAGE "https://morvane.example.org/" CACHE STRING "The project's web site, ending in /")

# The programs find the installed catalogue from their own folder.
file(RELATIVE_PATH morvane_catalogue_from_programs ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/morvane/orlentis)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/engine/files/datafolder.cpp TARGET_DIRECTORY morvane_engine
             APPEND PROPERTY COMPILE_DEFINITIONS MORVANE_INSTALLED_CATALOGUE="${morvane_catalogue_from_programs}")

set(morvane_programs morvane-search)
if(MORVANE_BUILD_GUI)
    list(APPEND morvane_programs morvane)
endif()
install(TARGETS ${morvane_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT morvane)
# A stripped install (the package's) drops what the compiler notes of itself, too, as Debian's own
# strip does: strip alone keeps the .comment section.
foreach(program ${morvane_programs})
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()"
        COMPONENT morvane)
endforeach()

# A result page a search left in the build folder's catalogue is no part of what is installed.
install(DIRECTORY ${CMAKE_BINARY_DIR}/orlentis
        DESTINATION ${MORVANE_INSTALL_SHARE_DIR}
        COMPONENT data
        PATTERN result.html EXCLUDE)

# Manual pages and the changelog are installed compressed, as Debian wants them; -n leaves the name
# and the time out of the archive, so the same sources give the same bytes.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
set(morvane_compressed_files)
function(morvane_compress source)
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9n --stdout ${source} > ${output}
        DEPENDS ${source}
        VERBATIM)
    set(morvane_compressed_files ${morvane_compressed_files} ${output} PARENT_SCOPE)
endfunction()

foreach(program ${morvane_programs})
    morvane_compress(${PROJECT_SOURCE_DIR}/packaging/${program}.1)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT morvane)
endforeach()
morvane_compress(${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(morvane_compressed_docs ALL DEPENDS ${morvane_compressed_files})
foreach(component_and_folder "morvane;${MORVANE_INSTALL_DOC_DIR}" "data;${MORVANE_INSTALL_DATA_DOC_DIR}")
    list(GET component_and_folder 0 component)
    list(GET component_and_folder 1 folder)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
            DESTINATION ${folder} COMPONENT ${component})
endforeach()

# What lintian is told to pass over in each package, each with the reason why.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides/morvane-data
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT data)

if(MORVANE_BUILD_GUI)
    install(FILES ${PROJECT_SOURCE_DIR}/shell/resources/morvane.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT morvane)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/shell/resources/icons/morvane-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME morvane.png
                COMPONENT morvane)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/shell/resources/icons/morvane.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT morvane)

    configure_file(${PROJECT_SOURCE_DIR}/packaging/metainfo.xml.in
                   ${CMAKE_BINARY_DIR}/packaging/${MORVANE_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${MORVANE_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT morvane)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/screenshots
            DESTINATION ${MORVANE_INSTALL_SHARE_DIR} COMPONENT data)
endif()
