// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dragged from a file manager onto a window: any part of the window takes them, so a
// drop on a text field does not paste the file's name into it. Drags that carry no local file
// (text from another program) go on to the widgets as before.

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace toolkit {

class FileDrop : public QObject {
    Q_OBJECT
public:
    explicit FileDrop(QWidget* window);
    ~FileDrop() override;

    // The local paths of a drop, in the order the drag gave them; inside the drop event.
    std::function<void(const QStringList& paths)> OnDrop;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

}  // namespace toolkit
