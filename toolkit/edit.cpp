// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/edit.h"

#include "toolkit/error_display.h"

#include <QSignalBlocker>

namespace toolkit {

// Typing reaches OnChange through textEdited, which Qt does not emit for setText; SetText
// therefore calls it directly, after replacing the text with the widget's signals blocked.
Edit::Edit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnChange)
            Guard(OnChange);
    });
}

void Edit::SetText(const QString& newText)
{
    if (newText == text())
        return;
    {
        const QSignalBlocker blocker(this);
        setText(newText);
    }
    if (OnChange)
        OnChange();
}

}  // namespace toolkit
