// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/file_opening.h"

#include "app/features/file_kind.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/error_display.h"
#include "toolkit/file_drop.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace cuemender {

FileOpening::FileOpening(const WindowParts& window) : window_(window), drop_(new toolkit::FileDrop(window.Window))
{
    drop_->OnDrop = [this](const QStringList& paths) { OpenFilesLater(paths); };
}

FileOpening::~FileOpening()
{
    drop_->OnDrop = nullptr;
}

void FileOpening::OpenFiles(const QStringList& paths)
{
    QStringList subtitles;
    QStringList videos;
    for (const QString& path : paths)
        (OpensAsVideo(path) ? videos : subtitles).append(path);
    for (const QString& path : subtitles)
        toolkit::Guard([&] { window_.Commands.OpenSubtitleFile(path); });
    for (const QString& path : videos)
        toolkit::Guard([&] { window_.Commands.OpenVideoFile(path); });
}

void FileOpening::OpenFilesLater(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The feature is the timer's context: one gone before the loop runs opens nothing.
    QTimer::singleShot(0, &context_, [this, paths] { toolkit::Guard([&] { OpenFiles(paths); }); });
}

}  // namespace cuemender
