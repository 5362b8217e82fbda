// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/file_drop.h"

#include "toolkit/error_display.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace toolkit {

namespace {

QStringList LocalFiles(const QMimeData* mime)
{
    QStringList paths;
    if (mime == nullptr || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

}  // namespace

FileDrop::FileDrop(QWidget* window) : QObject(window), window_(window)
{
    window_->setAcceptDrops(true);
    // The widget under the pointer gets a drag first (text fields take text drops), so the
    // drag is looked at before any widget of the window sees it.
    qApp->installEventFilter(this);
}

FileDrop::~FileDrop()
{
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = LocalFiles(drop->mimeData());
    if (paths.isEmpty())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop && OnDrop)
        Guard([&] { OnDrop(paths); });
    return true;
}

}  // namespace toolkit
