# Where `cmake --install` puts the program and its desktop integration (FHS layout under the
# prefix): the executable, the menu entry, the software-centre metadata and the hicolor icons.
include(GNUInstallDirs)

set(DOPPLER_DESKTOP_DIR "${PROJECT_SOURCE_DIR}/resources/desktop")

if(DOPPLER_BUILD_SHELL)
    install(TARGETS doppler-effect RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES "${DOPPLER_DESKTOP_DIR}/${DOPPLER_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${DOPPLER_DESKTOP_DIR}/${DOPPLER_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The generator writes exactly these sizes; a missing one fails the install.
    foreach(size IN LISTS DOPPLER_ICON_SIZES)
        install(FILES "${DOPPLER_DESKTOP_DIR}/icons/hicolor/${size}x${size}/apps/${DOPPLER_APP_ID}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/doppler-effect RENAME copyright)
endif()
