# Icons: the window icons are compiled into the program as Qt resources.

set(CUEMENDER_DATA_DIR ${CMAKE_CURRENT_LIST_DIR})

# :/icons/cuemender.png (main window) and :/icons/about.png (About window).
qt_add_resources(cuemender_ui "app_resources"
  PREFIX "/"
  BASE ${CUEMENDER_DATA_DIR}
  FILES
    ${CUEMENDER_DATA_DIR}/icons/cuemender.png
    ${CUEMENDER_DATA_DIR}/icons/about.png
)
