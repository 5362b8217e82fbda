// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/save_defaults.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/dialogs.h"

#include <QAction>

namespace cuemender {

std::optional<SubtitleFormat> SaveAsFileType(int filter)
{
    // In the order of the dialog's filter list.
    if (filter == 1)
        return SubtitleFormat::MicroDvd;
    if (filter == 2)
        return SubtitleFormat::SubRip;
    return std::nullopt;
}

SaveDefaults::SaveDefaults(const WindowParts& window) : window_(window)
{
    window.SaveDialog1.Filter = QStringLiteral("MDVD Sub Files|*.sub|SubRip Files|*.srt|All|*.*");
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
    const bool subRip = window_.SubtitleDoc.Format() == SubtitleFormat::SubRip;
    window_.SaveDialog1.FilterIndex = subRip ? 2 : 1;
    window_.SaveDialog1.DefaultExt = subRip ? QStringLiteral("srt") : QStringLiteral("sub");
}

}  // namespace cuemender
