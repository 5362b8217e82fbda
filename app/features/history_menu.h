// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Edit menu's Undo Conversion and Redo Conversion: every line back as it was, or converted
// again; nothing else moves. Their keys work wherever the focus is in the window.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QObject>

class QAction;

namespace cuemender {

class HistoryMenu : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit HistoryMenu(const WindowParts& window);
    ~HistoryMenu() override;
    QAction* UndoAction() const { return undo_; }
    QAction* RedoAction() const { return redo_; }

    // As the menu items do; nothing when there is no step.
    void Undo();
    void Redo();

private:
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;
    void DocumentLoaded() override { ShowSteps(); }
    void HistoryChanged() override { ShowSteps(); }
    void ShowSteps();

    WindowParts window_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QObject context_;
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
