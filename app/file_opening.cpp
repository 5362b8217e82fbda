// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_opening.h"

#include "app/file_kind.h"
#include "app/main.h"
#include "toolkit/error_display.h"
#include "toolkit/file_drop.h"

#include <QPointer>
#include <QTimer>

namespace cuemender {

// Opens files given as a list of paths, subtitles before videos. A drop does not open its files at
// once: it goes through a zero timer, and the event loop then calls back into the opening.
FileOpening::FileOpening(TForm1& window) : window_(window), drop_(new toolkit::FileDrop(&window))
{
    drop_->OnDrop = [this](const QStringList& paths) { OpenFilesLater(paths); };
}

FileOpening::~FileOpening()
{
    // The callback holds this, so it must not stay set once this object is gone.
    drop_->OnDrop = nullptr;
}

void FileOpening::OpenFiles(const QStringList& paths)
{
    QStringList subtitles;
    QStringList videos;
    // Order within each kind is kept: video A, subtitle B, video C open as B, A, C.
    for (const QString& path : paths)
        (OpensAsVideo(path) ? videos : subtitles).append(path);
    for (const QString& path : subtitles)
        toolkit::Guard([&] { window_.OpenSubtitleFile(path); });
    for (const QString& path : videos)
        toolkit::Guard([&] { window_.OpenVideoFile(path); });
}

void FileOpening::OpenFilesLater(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The window is the timer's context: a window gone before the loop runs opens nothing.
    QTimer::singleShot(0, &window_, [window = &window_, paths] {
        // Looked up when the timer fires, since the feature may be gone by then.
        if (auto* opening = window->Feature<FileOpening>())
            toolkit::Guard([&] { opening->OpenFiles(paths); });
    });
}

}  // namespace cuemender
