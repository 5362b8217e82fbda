// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-line field whose change event is a plain synchronous call: SetText raises OnChange
// inside the call when (and only when) the text changes, so an error thrown by the handler
// unwinds to whoever set the text. A user's typing raises OnChange too, guarded by the error
// display.

#include <QLineEdit>

#include <functional>

namespace toolkit {

class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& text);

    std::function<void()> OnChange;
};

}  // namespace toolkit
