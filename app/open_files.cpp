// Opening files the user named outside the File menu: on the command line or by dropping them
// on the window.
#include "app/main.h"

#include "app/file_kind.h"
#include "toolkit/error_display.h"

#include <QTimer>

void TForm1::OpenFiles(const QStringList& paths)
{
    QStringList subtitles;
    QStringList videos;
    for (const QString& path : paths)
        (OpensAsVideo(path) ? videos : subtitles).append(path);
    for (const QString& path : subtitles)
        toolkit::Guard([&] { OpenSubtitleFile(path); });
    for (const QString& path : videos)
        toolkit::Guard([&] { OpenVideoFile(path); });
}

void TForm1::OpenFilesLater(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QTimer::singleShot(0, this, [this, paths] { toolkit::Guard([&] { OpenFiles(paths); }); });
}
