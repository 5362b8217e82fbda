# SPDX-License-Identifier: GPL-3.0-or-later
# The program's texts in other languages. Each translations/cuemender_LANG.ts is kept in git; its
# .qm is built into the program (:/i18n/cuemender_LANG.qm), where app/translations.cpp finds it.
#
# `make translations` (the target update_translations) reads every source for texts marked with
# tr(), translate(context, text), QT_TRANSLATE_NOOP or Translatable
# (common/translate.h) and brings the .ts files up to date: new
# texts come in unfinished (shown in English until translated), texts no longer in the code leave.

set(CUEMENDER_TRANSLATIONS ${CMAKE_CURRENT_LIST_DIR}/cuemender_pl.ts)

# Every source of the program, found again whenever a file is added or removed.
set(_translated_globs)
foreach(folder common subtitle resync speech media toolkit video app)
  list(APPEND _translated_globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE CUEMENDER_TRANSLATED_SOURCES CONFIGURE_DEPENDS ${_translated_globs})

qt_add_translations(cuemender_app
  TS_FILES ${CUEMENDER_TRANSLATIONS}
  SOURCES ${CUEMENDER_TRANSLATED_SOURCES}
  RESOURCE_PREFIX /i18n
  # No line numbers: a change elsewhere in a file leaves the .ts as it was.
  LUPDATE_OPTIONS -no-obsolete -locations none -tr-function-alias QT_TRANSLATE_NOOP+=Translatable
  LRELEASE_OPTIONS -silent)
