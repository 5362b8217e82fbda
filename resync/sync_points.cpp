// SPDX-License-Identifier: GPL-3.0-or-later
// The two sync points: storing them, switching between them and the confirmed conversion.
#include "app/main.h"

#include "common/error.h"
#include "media/media_player.h"
#include "resync/conversion_details.h"
#include "subtitle/microdvd.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QGroupBox>
#include <QLabel>

TForm1::PointControls TForm1::Controls(Point point)
{
    if (point == Point::First)
        return {FirstPoint, FirstSubFrame, FirstWantFrame, FirstSubtitle, FirstPointLine, FirstPointFrame};
    return {LastPoint, LastSubFrame, LastWantFrame, LastSubtitle, LastPointLine, LastPointFrame};
}

void TForm1::StorePoint(Point point)
{
    const PointControls controls = Controls(point);
    controls.line = CurrentLine;
    try {
        controls.frame = FrameField(controls.wantFrame);
    } catch (const cuemender::Error&) {
        controls.frame = -1;  // not a frame number: remembered as "no frame", without a message
    }
    Events.PointsChanged();
}

void TForm1::FlipActivePoint()
{
    // Each control flips from its own state; a disabled group box also disables what it holds.
    for (QWidget* w : {static_cast<QWidget*>(FirstPoint), static_cast<QWidget*>(FirstSubFrame),
                       static_cast<QWidget*>(FirstWantFrame), static_cast<QWidget*>(FirstSubtitle),
                       static_cast<QWidget*>(LastPoint), static_cast<QWidget*>(LastSubFrame),
                       static_cast<QWidget*>(LastWantFrame), static_cast<QWidget*>(LastSubtitle)})
        w->setEnabled(w->testAttribute(Qt::WA_ForceDisabled));
}

void TForm1::ForgetPoints()
{
    // As at start: nothing stored, the first point active, its wanted frame the one shown.
    FirstPointLine = FirstPointFrame = LastPointLine = LastPointFrame = 0;
    if (!FirstPoint->isEnabled()) {
        FlipActivePoint();
        if (VideoChosen())
            FirstWantFrame->SetText(QString::fromStdString(cuemender::FormatFrameNumber(VideoTrackBar->Position())));
    }
    Events.PointsChanged();
}

void TForm1::SwitchPoint()
{
    FlipActivePoint();

    const bool firstActive = FirstPoint->isEnabled();
    const int32_t line = firstActive ? FirstPointLine : LastPointLine;
    const int32_t frame = firstActive ? FirstPointFrame : LastPointFrame;
    SelectSubtitleLine(line);
    CurrentLine = line;
    if (frame >= 0 && VideoChosen())
        VideoTrackBar->SetPosition(frame);
    SubtitleEditSelectionChange();
}

void TForm1::AcceptFirstPoint()
{
    StorePoint(Point::First);
    SwitchPoint();
}

void TForm1::ReturnToFirstPoint()
{
    StorePoint(Point::Last);
    SwitchPoint();
}

void TForm1::ConfirmConversion()
{
    const toolkit::Answer answer = toolkit::AskYesNo(QStringLiteral("Confirm"),
                                                     QStringLiteral("Convert Subtitle Using Selected Points?"),
                                                     cuemender::ConversionDetails(*this));
    if (answer != toolkit::Answer::Yes)
        return;
    // The view is hidden while every line is rewritten, and shown again whatever happens.
    SubtitleEdit->hide();
    try {
        ConvertSubtitle();
    } catch (...) {
        SubtitleEdit->show();
        throw;
    }
    SubtitleEdit->show();
}
