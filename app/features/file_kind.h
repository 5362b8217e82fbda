// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the two kinds of file the window opens a given file as, when no dialog said so: a file
// named on the command line or dropped on the window.

#include <QString>
#include <QStringList>

// The containers the player handles, as name patterns ("*.avi", ...), in the order the open
// dialog's "Video Files" entry lists them.
const QStringList& VideoFilePatterns();

// A video when FFmpeg recognises its first bytes as a container of pictures or sound; when they
// tell nothing (or the file cannot be read), a video when its name ends in one of the video
// patterns. Anything else is a subtitle.
bool OpensAsVideo(const QString& path);
