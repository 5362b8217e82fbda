// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening files the user named outside the File menu: on the command line or by dropping them on
// the window. The first subtitle opens first, then the first video, each as the menu opens it; an
// error shows its box and the other file is opened all the same. Files beyond those two are named
// in a message and left alone.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

namespace toolkit {
class FileDrop;
}

namespace cuemender {

class FileOpening : public WindowFeature {
    Q_DECLARE_TR_FUNCTIONS(FileOpening)

public:
    explicit FileOpening(const WindowParts& window);
    ~FileOpening() override;

    void OpenFiles(const QStringList& paths);
    // The same once the event loop runs (after the window is shown, after the drop is over).
    void OpenFilesLater(const QStringList& paths);
    // What the message says of files not opened.
    static QString NotOpenedText(const QStringList& paths);

private:
    WindowParts window_;
    toolkit::FileDrop* drop_;  // owned by the window
    QObject context_;
};

}  // namespace cuemender
