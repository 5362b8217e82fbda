// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/suggest_key.h"

#include "app/features/suggest_feature.h"
#include "app/features/window_events.h"
#include "toolkit/dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace cuemender {

// Answers Ctrl+G while the suggest command is disabled by showing the command's tooltip, which
// holds the reason, in a message box. The constructor also turns on tooltips in the Tools menu,
// which QMenu hides by default.
SuggestKey::SuggestKey(const WindowParts& window, const SuggestFeature& suggest) : suggest_(suggest)
{
    window.Tools1->setToolTipsVisible(true);
    events_ = window.Events.Connect(this);
}

SuggestKey::~SuggestKey() = default;

bool SuggestKey::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    QAction* command = suggest_.Command();
    // Other modifier bits, such as the keypad's, are masked out so that they don't spoil the exact
    // comparison with Ctrl.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // An enabled command takes its key itself, as a shortcut.
    if (command == nullptr || command->isEnabled() || key != Qt::Key_G || held != Qt::ControlModifier)
        return false;
    const QString why = command->toolTip();
    // QAction falls back to its text when no tooltip is set, and that is no reason.
    if (!why.isEmpty() && why != command->text())
        toolkit::ShowMessageBox(QCoreApplication::translate("SuggestFeature", "Suggest Sync Points"), why);
    return true;
}

}  // namespace cuemender
