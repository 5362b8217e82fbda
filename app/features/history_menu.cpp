// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/history_menu.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/error_display.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

namespace cuemender {

namespace {

constexpr Qt::KeyboardModifiers kModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

HistoryMenu::HistoryMenu(const WindowParts& window) : window_(window)
{
    undo_ = window.Edit1->addAction(QCoreApplication::translate("HistoryMenu", "&Undo Conversion"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = window.Edit1->addAction(QCoreApplication::translate("HistoryMenu", "&Redo Conversion"));
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undo_, redo_}) {
        // The keys are taken with the window's other keys (KeyPressed), also from a frame field
        // that has an undo of its own; here they are only shown.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(false);
    }
    QObject::connect(undo_, &QAction::triggered, &context_, [this] { toolkit::Guard([this] { Undo(); }); });
    QObject::connect(redo_, &QAction::triggered, &context_, [this] { toolkit::Guard([this] { Redo(); }); });
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
}

HistoryMenu::~HistoryMenu() = default;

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
    undo_->setEnabled(window_.SubtitleDoc.History().CanUndo());
    redo_->setEnabled(window_.SubtitleDoc.History().CanRedo());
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
