// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// View > Character Encoding: the encoding the subtitle is shown in. A choice re-decodes the view,
// the point fields and the captions; the bytes stay as they are. Auto-detect names what was
// detected, and a newly opened file is detected anew.

#include "app/window_events.h"
#include "subtitle/subtitle_document.h"

#include <QObject>
#include <QString>

class TForm1;

namespace cuemender {

class EncodingMenu : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit EncodingMenu(TForm1& window);
    ~EncodingMenu() override;

    // As the menu item of `name` ("" for Auto-detect) does.
    void Choose(const QString& name);

private:
    void DocumentLoaded() override { ShowChoice(); }
    void EncodingChanged() override { ShowChoice(); }
    void ShowChoice();

    TForm1& window_;
    QObject context_;
};

}  // namespace cuemender
