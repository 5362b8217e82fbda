# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (cpack -G DEB): the program, its desktop files, a manual page and the
# documents Debian asks of every package. Dependencies come from the shared libraries the
# program links (dpkg-shlibdeps, in dpkg-dev), never from a list kept by hand.

set(CUEMENDER_MAINTAINER "Cuemender developers <cuemender@example.org>"
  CACHE STRING "Maintainer named in the Debian package")

set(CUEMENDER_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/data/doc)
file(MAKE_DIRECTORY ${CUEMENDER_DOC_DIR})

# Debian wants the manual page and the changelog compressed with gzip -9 and no timestamp.
function(cuemender_gzip source target)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
endfunction()
configure_file(${CUEMENDER_DATA_DIR}/cuemender.1 ${CUEMENDER_DOC_DIR}/cuemender.1 @ONLY)
configure_file(${CUEMENDER_DATA_DIR}/changelog.in ${CUEMENDER_DOC_DIR}/changelog @ONLY)
cuemender_gzip(${CUEMENDER_DOC_DIR}/cuemender.1 ${CUEMENDER_DOC_DIR}/cuemender.1.gz)
cuemender_gzip(${CUEMENDER_DOC_DIR}/changelog ${CUEMENDER_DOC_DIR}/changelog.gz)

install(FILES ${CUEMENDER_DOC_DIR}/cuemender.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT desktop)
install(FILES ${CUEMENDER_DATA_DIR}/copyright ${CUEMENDER_DOC_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cuemender COMPONENT desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cuemender)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Cuemender developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "re-time MicroDVD subtitles to a video from two sync points")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Cuemender brings a MicroDVD subtitle file (lines of the form {start}{end}text,"
  "timed in video frames) back in step with its video. A subtitle line near the"
  "beginning and one near the end are each tied to the frame where they should"
  "start; every line is then re-timed through the linear map the two points"
  "define. The program is driven from the keyboard and shows the video frame by"
  "frame.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CUEMENDER_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations: the standard buttons and the command line's Qt texts in the user's
# language (the program's own translations are built into it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # cuemender_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
