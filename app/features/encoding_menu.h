// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// View > Character Encoding: the encoding the subtitle is shown in. A choice re-decodes the view,
// the point fields and the captions; the bytes stay as they are. Auto-detect names what was
// detected, and a newly opened file is detected anew.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;

namespace cuemender {

class EncodingMenu : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit EncodingMenu(const WindowParts& window);
    ~EncodingMenu() override;
    QMenu* Menu() const { return menu_; }
    QActionGroup* Choices() const { return choices_; }  // Auto-detect, then one item per known encoding

    // As the menu item of `name` ("" for Auto-detect) does.
    void Choose(const QString& name);

private:
    void DocumentLoaded() override { ShowChoice(); }
    void EncodingChanged() override { ShowChoice(); }
    void ShowChoice();

    WindowParts window_;
    QMenu* menu_ = nullptr;
    QActionGroup* choices_ = nullptr;
    QObject context_;
    Connection document_;
};

}  // namespace cuemender
