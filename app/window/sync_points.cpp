// SPDX-License-Identifier: GPL-3.0-or-later
// The two sync points: storing them, switching between them and the confirmed conversion.
#include "app/window/main.h"

#include "app/features/points_feature.h"
#include "app/window/conversion_details.h"
#include "common/error.h"
#include "common/translate.h"
#include "media/media_player.h"
#include "resync/conversion_check.h"
#include "resync/frame_map.h"
#include "resync/piecewise_conversion.h"
#include "resync/point_conversion.h"
#include "subtitle/frame_rate_line.h"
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
    // The last point's panel shows nothing of the file before (set quietly: no line or frame
    // follows from it).
    LastSubFrame->setText(QStringLiteral("SubFileFrame"));
    LastWantFrame->setText(QStringLiteral("WantedFrame"));
    LastSubtitle->setText(QStringLiteral("Last Subtitle Line"));
    Events.PointsChanged();
}

void TForm1::RefuseFrameRateLine(int32_t line, const char* what) const
{
    if (const auto why = cuemender::PointLineRefusal(line, SubtitleDoc.Line(line)))
        throw cuemender::Error(cuemender::WithReason(what, *why));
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
    RefuseFrameRateLine(CurrentLine, cuemender::translate("SyncPoints", "No point was stored").c_str());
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
    const std::string nothing = cuemender::translate("SyncPoints", "Nothing was converted");
    RefuseFrameRateLine(FirstPointLine, nothing.c_str());
    RefuseFrameRateLine(CurrentLine, nothing.c_str());
    // A result with broken lines is asked about with No as the default; one past the range of
    // frame numbers is refused.
    std::optional<cuemender::BrokenLine> broken;
    const auto* added = Feature<cuemender::PointsFeature>();
    const std::vector<cuemender::LinePoint> all =
        added != nullptr ? added->PointsOfConversion() : std::vector<cuemender::LinePoint>{};
    try {
        if (all.size() > 2) {
            broken = cuemender::FindBrokenLineThroughPoints(SubtitleDoc.Text().lines,
                                                            cuemender::PointsOnLines(SubtitleDoc, all));
        } else {
            const cuemender::FrameMap map =
                cuemender::MakeFrameMap(FrameField(FirstWantFrame), FrameField(LastWantFrame),
                                        FrameField(FirstSubFrame), FrameField(LastSubFrame));
            broken = cuemender::FindBrokenLine(SubtitleDoc.Text().lines, map);
        }
    } catch (const cuemender::Error&) {
        // Points that define no map: the conversion says why once asked.
    }
    if (broken && broken->kind == cuemender::BrokenLine::Kind::OutOfRange)
        throw cuemender::Error(cuemender::WithReason(nothing, cuemender::DescribeBrokenLine(*broken)));
    const QString question = QStringLiteral("Convert Subtitle Using Selected Points?");
    const QString details = cuemender::ConversionDetails(*this);
    const toolkit::Answer answer = broken ? toolkit::AskYesNoDefaultNo(QStringLiteral("Confirm"), question, details)
                                          : toolkit::AskYesNo(QStringLiteral("Confirm"), question, details);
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

void TForm1::ProposePoints(int32_t firstLine, int32_t firstFrame, int32_t lastLine, int32_t lastFrame)
{
    FirstPointLine = firstLine;
    FirstPointFrame = firstFrame;
    LastPointLine = lastLine;
    LastPointFrame = lastFrame;
    Events.PointsChanged();
    if (!FirstPoint->isEnabled())
        SwitchPoint();  // back to the first point, which shows its line and frame
    CurrentLine = FirstPointLine;
    SelectSubtitleLine(FirstPointLine);
    SubtitleEditSelectionChange();
    // The video loop follows the field to the frame.
    FirstWantFrame->SetText(QString::fromStdString(cuemender::FormatFrameNumber(FirstPointFrame)));
}

void TForm1::GoToLineAndFrame(int32_t line, int32_t frame)
{
    CurrentLine = line;
    SelectSubtitleLine(CurrentLine);
    if (frame >= 0 && VideoChosen() && VideoTrackBar->isEnabled())
        VideoTrackBar->SetPosition(frame);
}
