# SPDX-License-Identifier: GPL-3.0-or-later
# Icons, desktop entry and AppStream metainfo: the window icons are compiled into the
# program as Qt resources, the rest is installed for the desktop.

include(GNUInstallDirs)

# Reverse-DNS name of the program for the desktop: names the installed desktop entry
# and metainfo file.
set(CUEMENDER_APP_ID "io.github.cuemender.Cuemender" CACHE STRING "Desktop application id")
# Where the published screenshots live (the metainfo names data/screenshots/ files under it).
set(CUEMENDER_SCREENSHOT_BASE "https://raw.githubusercontent.com/cuemender/cuemender/main/data/screenshots"
  CACHE STRING "Address of the folder the metainfo's screenshots are published in")

set(CUEMENDER_DATA_DIR ${CMAKE_CURRENT_LIST_DIR})

# :/icons/cuemender.png (main window) and :/icons/about.png (About window).
qt_add_resources(cuemender_window "app_resources"
  PREFIX "/"
  BASE ${CUEMENDER_DATA_DIR}
  FILES
    ${CUEMENDER_DATA_DIR}/icons/cuemender.png
    ${CUEMENDER_DATA_DIR}/icons/about.png
)

set(CUEMENDER_DESKTOP_FILE ${CUEMENDER_DATA_DIR}/cuemender.desktop)
set(CUEMENDER_METAINFO_FILE ${CMAKE_CURRENT_BINARY_DIR}/data/${CUEMENDER_APP_ID}.metainfo.xml)
configure_file(${CUEMENDER_DATA_DIR}/cuemender.metainfo.xml.in ${CUEMENDER_METAINFO_FILE} @ONLY)

install(FILES ${CUEMENDER_DESKTOP_FILE}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME ${CUEMENDER_APP_ID}.desktop
  COMPONENT desktop)
install(FILES ${CUEMENDER_METAINFO_FILE}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT desktop)
install(FILES ${CUEMENDER_DATA_DIR}/icons/cuemender.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  COMPONENT desktop)
install(FILES ${CUEMENDER_DATA_DIR}/icons/cuemender.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
  COMPONENT desktop)
foreach(size 48 64 128 256)
  install(FILES ${CUEMENDER_DATA_DIR}/icons/cuemender-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME cuemender.png
    COMPONENT desktop)
endforeach()
