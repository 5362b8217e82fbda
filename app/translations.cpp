// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include "common/translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {

std::string TranslatedByQt(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace

Translations::Translations(const QLocale& locale)
{
    // cuemender_pl.qm and the like, built into the program.
    programFound_ = program_.load(locale, QStringLiteral("cuemender"), QStringLiteral("_"), QStringLiteral(":/i18n"));
    // Qt's own, where the system has them (qt6-translations-l10n): OK, Cancel, Close, ...
    if (programFound_)
        qtFound_ = qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

Translations::~Translations()
{
    cuemender::SetTranslator(nullptr);
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(&program_);
        QCoreApplication::removeTranslator(&qt_);
    }
}

void Translations::Install()
{
    if (qtFound_)
        QCoreApplication::installTranslator(&qt_);
    if (programFound_) {
        QCoreApplication::installTranslator(&program_);  // asked first: it may correct Qt's
        cuemender::SetTranslator(&TranslatedByQt);
    }
}
