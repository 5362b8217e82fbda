// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Edit menu's Undo Conversion and Redo Conversion: every line back as it was, or converted
// again; nothing else moves. Their keys work wherever the focus is in the window.

#include "app/window_events.h"
#include "subtitle/subtitle_document.h"

#include <QObject>

class TForm1;

namespace cuemender {

class HistoryMenu : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit HistoryMenu(TForm1& window);
    ~HistoryMenu() override;

    // As the menu items do; nothing when there is no step.
    void Undo();
    void Redo();

private:
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;
    void DocumentLoaded() override { ShowSteps(); }
    void HistoryChanged() override { ShowSteps(); }
    void ShowSteps();

    TForm1& window_;
    QObject context_;
};

}  // namespace cuemender
