// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of timed cues (SubRip) is shown as frames at the video's rate; the status bar tells the
// selected cue's own start time as the file gives it: "Line 12 starts at 00:01:02,345".

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QCoreApplication>
#include <QString>

class QLabel;

namespace cuemender {

class CueTimeStatus : public WindowFeature, private SubtitleDocument::Listener {
    Q_DECLARE_TR_FUNCTIONS(CueTimeStatus)

public:
    explicit CueTimeStatus(const WindowParts& window);
    ~CueTimeStatus() override;

    QLabel* Label() const { return label_; }

private:
    void SelectionChanged() override { Show(); }
    void DocumentLoaded() override { Show(); }
    void LinesChanged() override { Show(); }
    void Show();

    WindowParts window_;
    QLabel* label_;  // owned by the status bar
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
