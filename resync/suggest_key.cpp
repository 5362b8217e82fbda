// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/suggest_key.h"

#include "app/main.h"
#include "toolkit/dialogs.h"

#include <QAction>
#include <QMenu>

namespace cuemender {

// Adds itself to the window's events on construction and removes itself on destruction, so the
// window must outlive it. A plain Ctrl+G on the disabled command then brings up that command's
// tooltip.
SuggestKey::SuggestKey(TForm1& window) : window_(window)
{
    window.Tools1->setToolTipsVisible(true);
    window.Events.Add(this);
}

SuggestKey::~SuggestKey()
{
    window_.Events.Remove(this);
}

bool SuggestKey::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    QAction* command = window_.SuggestSyncPoints1;
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // An enabled command takes its key itself, as a shortcut.
    if (command == nullptr || command->isEnabled() || key != Qt::Key_G || held != Qt::ControlModifier)
        return false;
    const QString why = command->toolTip();
    // A QAction without a tooltip of its own returns its text, which gives no reason to show.
    if (!why.isEmpty() && why != command->text())
        toolkit::ShowMessageBox(QStringLiteral("Suggest Sync Points"), why);
    return true;
}

}  // namespace cuemender
