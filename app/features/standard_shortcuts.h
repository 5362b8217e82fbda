// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys a desktop program is expected to have, shown in the menus: Ctrl+O, Ctrl+Shift+O,
// Ctrl+S, Ctrl+Shift+S and Ctrl+Q on the File menu's items, and F1 for Help > Keyboard and
// Workflow, a page listing every key of the key map and of the menu. None is a key of the key map.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"

#include <QObject>
#include <QString>

#include <vector>

class QAction;

namespace cuemender {

struct KeyGuideRow;

class StandardShortcuts : public WindowFeature {
public:
    explicit StandardShortcuts(const WindowParts& window);

    QAction* KeyboardAndWorkflow() const { return guide_; }
    // The page's text, with the menu as it is now.
    QString GuideText() const;
    // As the menu item does: the page in a box of its own, until it is closed.
    void ShowGuide();

private:
    std::vector<KeyGuideRow> MenuRows() const;

    WindowParts window_;
    QAction* guide_;
    QObject context_;
};

}  // namespace cuemender
