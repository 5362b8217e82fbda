// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/cue_time_status.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_document.h"

#include <QLabel>
#include <QStatusBar>

namespace cuemender {

CueTimeStatus::CueTimeStatus(const WindowParts& window) : window_(window), label_(new QLabel(window.StatusBar1))
{
    // Permanent: a note the window shows in the status bar (after Save as) does not hide it.
    window.StatusBar1->addPermanentWidget(label_);
    label_->hide();
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
}

CueTimeStatus::~CueTimeStatus() = default;

void CueTimeStatus::Show()
{
    const int32_t line = window_.CurrentLine;
    const std::optional<int64_t> start = window_.SubtitleDoc.CueStart(line);
    if (!start || *start < 0 || *start > kMaxSubRipMilliseconds) {
        label_->hide();
        return;
    }
    label_->setText(tr("Line %1 starts at %2").arg(line + 1).arg(QString::fromStdString(FormatSubRipTime(*start))));
    label_->show();
}

}  // namespace cuemender
