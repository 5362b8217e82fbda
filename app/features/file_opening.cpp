// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/file_opening.h"

#include "app/features/file_kind.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/dialogs.h"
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
    // The window shows one subtitle and one video: the first of each kind is opened, and what is
    // left over is named rather than opened over it unseen.
    QString subtitle;
    QString video;
    QStringList left;
    for (const QString& path : paths) {
        QString& slot = OpensAsVideo(path) ? video : subtitle;
        if (slot.isEmpty())
            slot = path;
        else
            left.append(path);
    }
    if (!subtitle.isEmpty())
        toolkit::Guard([&] { window_.Commands.OpenSubtitleFile(subtitle); });
    if (!video.isEmpty())
        toolkit::Guard([&] { window_.Commands.OpenVideoFile(video); });
    if (!left.isEmpty())
        toolkit::ShowMessageBox(QStringLiteral("Cuemender"), NotOpenedText(left));
}

QString FileOpening::NotOpenedText(const QStringList& paths)
{
    return tr("One subtitle and one video are open at a time. Not opened:\n%1").arg(paths.join(QLatin1Char('\n')));
}

void FileOpening::OpenFilesLater(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The feature is the timer's context: one gone before the loop runs opens nothing.
    QTimer::singleShot(0, &context_, [this, paths] { toolkit::Guard([&] { OpenFiles(paths); }); });
}

}  // namespace cuemender
