// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file opened as a subtitle that is none Cuemender reads (empty, binary, no timed line) is
// still opened, as any file is, but the user is told so at once, not at the conversion.

#include "app/window_events.h"
#include "subtitle/subtitle_document.h"

#include <QObject>

class TForm1;

namespace cuemender {

class UnreadableWarning : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit UnreadableWarning(TForm1& window);
    ~UnreadableWarning() override;

private:
    void DocumentLoaded() override;

    TForm1& window_;
    QObject context_;
};

}  // namespace cuemender
