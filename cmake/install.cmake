# Where `cmake --install` puts the program and its desktop integration (FHS layout under the
# prefix): the executable, the menu entry, the software-centre metadata, the hicolor icons, the
# manual pages, the documentation and, when built, the page for browsers.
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

    # Debian's documentation: the licence in the machine-readable copyright format (its text read
    # from LICENSE, one licence in one place), the package's changelog, and the teachers' page with
    # its pictures, which the manual page points to.
    set(DOPPLER_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/doppler-effect)
    set(DOPPLER_DEBIAN_DIR "${PROJECT_SOURCE_DIR}/resources/debian")
    file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" license_lines)
    list(FILTER license_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
    set(DOPPLER_LICENSE_TEXT "")
    set(previous_blank TRUE)
    foreach(line IN LISTS license_lines)
        if(line STREQUAL "")
            set(previous_blank TRUE)
        elseif(previous_blank)
            if(NOT DOPPLER_LICENSE_TEXT STREQUAL "")
                string(APPEND DOPPLER_LICENSE_TEXT " .\n")
            endif()
            string(APPEND DOPPLER_LICENSE_TEXT " ${line}\n")
            set(previous_blank FALSE)
        else()
            string(APPEND DOPPLER_LICENSE_TEXT " ${line}\n")
        endif()
    endforeach()
    string(REGEX REPLACE "\n$" "" DOPPLER_LICENSE_TEXT "${DOPPLER_LICENSE_TEXT}")
    configure_file("${DOPPLER_DEBIAN_DIR}/copyright.in" "${PROJECT_BINARY_DIR}/debian/copyright" @ONLY)
    # Signed by the package's maintainer, as the control file names them.
    configure_file("${DOPPLER_DEBIAN_DIR}/changelog.in" "${PROJECT_BINARY_DIR}/debian/changelog" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
    install(FILES "${PROJECT_BINARY_DIR}/debian/copyright" DESTINATION ${DOPPLER_DOC_DIR})
    install(FILES "${PROJECT_SOURCE_DIR}/docs/model.md" DESTINATION ${DOPPLER_DOC_DIR})
    install(FILES "${PROJECT_SOURCE_DIR}/docs/images/subsonic-0.5.png"
                  "${PROJECT_SOURCE_DIR}/docs/images/sonic-1.0.png"
                  "${PROJECT_SOURCE_DIR}/docs/images/supersonic-2.0.png"
        DESTINATION ${DOPPLER_DOC_DIR}/images)

    # Compressed as Debian wants them: best compression, no name or time stamp inside.
    set(compressed)
    set(sources "${PROJECT_BINARY_DIR}/debian/changelog" "${PROJECT_SOURCE_DIR}/resources/man/doppler-effect.1"
                "${PROJECT_SOURCE_DIR}/resources/man/ja/doppler-effect.1")
    set(targets changelog.Debian.gz man/man1/doppler-effect.1.gz man/ja/man1/doppler-effect.1.gz)
    foreach(source target IN ZIP_LISTS sources targets)
        set(output "${PROJECT_BINARY_DIR}/debian/${target}")
        add_custom_command(OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/debian/man/man1" "${PROJECT_BINARY_DIR}/debian/man/ja/man1"
            COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh "${source}" "${output}"
            DEPENDS "${source}"
            VERBATIM)
        list(APPEND compressed "${output}")
    endforeach()
    add_custom_target(debian-docs ALL DEPENDS ${compressed})
    install(FILES "${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz" DESTINATION ${DOPPLER_DOC_DIR})
    install(FILES "${DOPPLER_DEBIAN_DIR}/lintian-overrides"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME doppler-effect)
    install(FILES "${PROJECT_BINARY_DIR}/debian/man/man1/doppler-effect.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES "${PROJECT_BINARY_DIR}/debian/man/ja/man1/doppler-effect.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)

    # The same lesson for a browser, one file to copy to any machine, and the site folder built
    # beside it, for a web server.
    if(DOPPLER_WEB_PAGE)
        install(FILES "${DOPPLER_WEB_PAGE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/doppler-effect)
        get_filename_component(DOPPLER_WEB_DIR "${DOPPLER_WEB_PAGE}" DIRECTORY)
        install(DIRECTORY "${DOPPLER_WEB_DIR}/site/" DESTINATION ${CMAKE_INSTALL_DATADIR}/doppler-effect/site)
    endif()
endif()
