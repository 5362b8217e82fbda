// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file opened as a subtitle that is none Cuemender reads (empty, binary, no timed line) is
// still opened, as any file is, but the user is told so at once, not at the conversion.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QObject>

namespace cuemender {

class UnreadableWarning : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit UnreadableWarning(const WindowParts& window);
    ~UnreadableWarning() override;

private:
    void DocumentLoaded() override;

    WindowParts window_;
    QObject context_;
    Connection document_;
};

}  // namespace cuemender
