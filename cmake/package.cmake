# `cpack` makes a Debian package of what install.cmake installs. Its dependencies are read from
# the binary by dpkg-shlibdeps (dpkg-dev), plus what the program loads without linking to it.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "doppler-effect")
set(CPACK_PACKAGE_VENDOR "The Doppler Effect developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animation of the Doppler effect for physics lessons")
# Debian shows each line of the long description indented by one space: at most 79 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A duck, the source of sound, crosses the window and sends out a wave front\n"
    "every four frames. Ahead of it the wave fronts crowd together, behind it they\n"
    "spread apart, and faster than sound they close up into the edge of a shock\n"
    "cone. The source's speed is set as a multiple of the speed of sound (0 to 2)\n"
    "and the display rate in frames per second.\n"
    "The user interface is in Japanese.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DOPPLER_MAINTAINER}") # see maintainer.cmake
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its window-system plugin and its Japanese translation at run time, and the layout's font
# is looked up by name: no library link shows any of them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, qt6-translations-l10n")
# Debian 12's default desktop session is Wayland: with Qt's Wayland plugin the program runs there
# natively rather than through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
