// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/save_defaults.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "subtitle/timed_format.h"
#include "toolkit/dialogs.h"

#include <QAction>
#include <QCoreApplication>

#include <vector>

namespace cuemender {

namespace {

// The file types after "All", one a timed format other than SubRip (which has its place before).
std::vector<const TimedFormat*> LaterFileTypes()
{
    std::vector<const TimedFormat*> formats;
    for (const TimedFormat* format : TimedFormats())
        if (format->Id() != SubtitleFormat::SubRip)
            formats.push_back(format);
    return formats;
}

// "srt" of "*.srt;*.SRT".
QString FirstExtension(const TimedFormat& format)
{
    return QString::fromLatin1(format.Patterns()).section(QLatin1Char(';'), 0, 0).mid(2);
}

}  // namespace

std::optional<SubtitleFormat> SaveAsFileType(int filter)
{
    // In the order of the dialog's filter list: MicroDVD, SubRip, All, then the other formats.
    if (filter == 1)
        return SubtitleFormat::MicroDvd;
    if (filter == 2)
        return SubtitleFormat::SubRip;
    const std::vector<const TimedFormat*> later = LaterFileTypes();
    if (filter >= 4 && static_cast<size_t>(filter - 4) < later.size())
        return later[static_cast<size_t>(filter - 4)]->Id();
    return std::nullopt;
}

SaveDefaults::SaveDefaults(const WindowParts& window) : window_(window)
{
    QString filter = QStringLiteral("MDVD Sub Files|*.sub|SubRip Files|*.srt|All|*.*");
    for (const TimedFormat* format : LaterFileTypes())
        filter += QLatin1Char('|') +
                  QCoreApplication::translate("SaveDefaults", "%1 Files").arg(QString::fromLatin1(format->Name())) +
                  QLatin1Char('|') + QString::fromLatin1(format->Patterns());
    window.SaveDialog1.Filter = filter;
    window.SaveDialog1.FilterIndex = 1;
    window.SaveDialog1.DefaultExt = QStringLiteral("sub");
    document_ = window.SubtitleDoc.Connect(this);
    DocumentLoaded();
}

SaveDefaults::~SaveDefaults() = default;

void SaveDefaults::DocumentLoaded()
{
    const QString path = QString::fromStdString(window_.SubtitleDoc.Path());
    // Nothing open, nothing to write: Save as would only make an empty file.
    window_.Save1->setEnabled(!path.isEmpty());
    window_.Saveas1->setEnabled(!path.isEmpty());
    if (!path.isEmpty())
        window_.SaveDialog1.FileName = path;
    // The file's own format first; a name without an extension takes its extension.
    const SubtitleFormat format = window_.SubtitleDoc.Format();
    int index = 1;
    while (index < 4 + static_cast<int>(LaterFileTypes().size()) && SaveAsFileType(index) != format)
        ++index;
    const TimedFormat* timed = window_.SubtitleDoc.Timed();
    window_.SaveDialog1.FilterIndex = SaveAsFileType(index) == format ? index : 1;
    window_.SaveDialog1.DefaultExt = timed != nullptr ? FirstExtension(*timed) : QStringLiteral("sub");
}

}  // namespace cuemender
