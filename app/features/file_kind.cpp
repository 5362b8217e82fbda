// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/file_kind.h"

#include "media/container_probe.h"

#include <QFile>
#include <QFileInfo>

// Sorts a path into video or subtitle by asking the container probe first and turning to the name
// only when the probe comes back Unknown, with one pattern list that serves both that check and
// outside callers.
const QStringList& VideoFilePatterns()
{
    static const QStringList patterns{
        QStringLiteral("*.avi"), QStringLiteral("*.mpg"),  QStringLiteral("*.mpeg"), QStringLiteral("*.vob"),
        QStringLiteral("*.mkv"), QStringLiteral("*.webm"), QStringLiteral("*.mp4"),  QStringLiteral("*.m4v"),
        QStringLiteral("*.mov"), QStringLiteral("*.ts"),   QStringLiteral("*.m2ts"), QStringLiteral("*.mts"),
        QStringLiteral("*.ogv"), QStringLiteral("*.wmv"),  QStringLiteral("*.asf"),  QStringLiteral("*.flv"),
        QStringLiteral("*.3gp"), QStringLiteral("*.divx"),
    };
    return patterns;
}

bool OpensAsVideo(const QString& path)
{
    switch (cuemender::media::ProbeFileKind(QFile::encodeName(path).toStdString())) {
    case cuemender::media::ProbedKind::Media: return true;
    case cuemender::media::ProbedKind::Subtitles: return false;
    case cuemender::media::ProbedKind::Unknown: break;
    }
    // Rebuilt in the form of the patterns, so "Film.MKV" becomes "*.mkv" and matches. A name
    // without a dot gives "*.", which is no pattern, and so counts as a subtitle.
    const QString suffix = QStringLiteral("*.") + QFileInfo(path).suffix().toLower();
    return VideoFilePatterns().contains(suffix);
}
