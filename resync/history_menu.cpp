// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/history_menu.h"

#include "app/main.h"
#include "toolkit/error_display.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace cuemender {

namespace {

constexpr Qt::KeyboardModifiers kModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

HistoryMenu::HistoryMenu(TForm1& window) : window_(window)
{
    window.UndoConversion1 = window.Edit1->addAction(QStringLiteral("&Undo Conversion"));
    window.UndoConversion1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    window.RedoConversion1 = window.Edit1->addAction(QStringLiteral("&Redo Conversion"));
    window.RedoConversion1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {window.UndoConversion1, window.RedoConversion1}) {
        // The keys are taken with the window's other keys (KeyPressed), also from a frame field
        // that has an undo of its own; here they are only shown.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(false);
    }
    QObject::connect(window.UndoConversion1, &QAction::triggered, &context_,
                     [this] { toolkit::Guard([this] { Undo(); }); });
    QObject::connect(window.RedoConversion1, &QAction::triggered, &context_,
                     [this] { toolkit::Guard([this] { Redo(); }); });
    window.SubtitleDoc.AddListener(this);
    window.Events.Add(this);
}

HistoryMenu::~HistoryMenu()
{
    window_.Events.Remove(this);
    window_.SubtitleDoc.RemoveListener(this);
}

void HistoryMenu::Undo()
{
    // The view raises one selection change, so the active fields show the restored line;
    // CurrentLine, the points and the video stay.
    window_.SubtitleDoc.UndoConversion();
}

void HistoryMenu::Redo()
{
    window_.SubtitleDoc.RedoConversion();
}

void HistoryMenu::ShowSteps()
{
    window_.UndoConversion1->setEnabled(window_.SubtitleDoc.History().CanUndo());
    window_.RedoConversion1->setEnabled(window_.SubtitleDoc.History().CanRedo());
}

bool HistoryMenu::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & kModifierKeys;
    const bool undo = key == Qt::Key_Z && held == Qt::ControlModifier;
    const bool redo = (key == Qt::Key_Z && held == (Qt::ControlModifier | Qt::ShiftModifier)) ||
                      (key == Qt::Key_Y && held == Qt::ControlModifier);
    if (!undo && !redo)
        return false;
    toolkit::Guard([&] {
        if (undo)
            Undo();
        else
            Redo();
    });
    return true;
}

}  // namespace cuemender
