# Installing Morvane. The programs look for the catalogue beside themselves (the folder "orlentis"
# in the folder of the running program), so the programs and the bundled catalogue are installed
# together into one folder of their own, <prefix>/lib/morvane; <prefix>/bin gets links to the
# programs, and the desktop gets a menu entry with the program's icons.
#
#   cmake --install build                      # under /usr/local, or CMAKE_INSTALL_PREFIX
#   cmake --install build --prefix /opt/morvane

include(GNUInstallDirs)

set(MORVANE_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/morvane)

set(morvane_programs morvane-search)
if(MORVANE_BUILD_GUI)
    list(APPEND morvane_programs morvane)
endif()

install(TARGETS ${morvane_programs} RUNTIME DESTINATION ${MORVANE_INSTALL_PROGRAM_DIR})

# A result page a search left in the build folder's catalogue is no part of what is installed.
install(DIRECTORY ${CMAKE_BINARY_DIR}/orlentis
        DESTINATION ${MORVANE_INSTALL_PROGRAM_DIR}
        PATTERN result.html EXCLUDE)

# The links are relative, so the installed tree can be moved as a whole. A program started through
# its link still finds the catalogue: the running program's folder is that of the link's target.
file(RELATIVE_PATH morvane_link_folder ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${MORVANE_INSTALL_PROGRAM_DIR})
foreach(program IN LISTS morvane_programs)
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
        message(STATUS \"Installing: \${link}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"${morvane_link_folder}/${program}\" \"\${link}\" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
    ")
endforeach()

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
endif()
