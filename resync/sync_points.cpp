// The two sync points: storing them, switching between them and the confirmed conversion.
#include "app/main.h"

#include "common/error.h"
#include "media/media_player.h"
#include "subtitle/microdvd.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QGroupBox>
#include <QLabel>

void TForm1::StorePoint(Point point)
{
    const bool first = point == Point::First;
    (first ? FirstPointLine : LastPointLine) = CurrentLine;
    int32_t frame;
    try {
        frame = cuemender::ParseFrameNumber((first ? FirstWantFrame : LastWantFrame)->Text().toStdString());
    } catch (const cuemender::Error&) {
        frame = -1;  // not a frame number: remembered as "no frame", without a message
    }
    (first ? FirstPointFrame : LastPointFrame) = frame;
}

void TForm1::SwitchPoint()
{
    // Each control flips from its own state; a disabled group box also disables what it holds.
    for (QWidget* w : {static_cast<QWidget*>(FirstPoint), static_cast<QWidget*>(FirstSubFrame),
                       static_cast<QWidget*>(FirstWantFrame), static_cast<QWidget*>(FirstSubtitle),
                       static_cast<QWidget*>(LastPoint), static_cast<QWidget*>(LastSubFrame),
                       static_cast<QWidget*>(LastWantFrame), static_cast<QWidget*>(LastSubtitle)})
        w->setEnabled(w->testAttribute(Qt::WA_ForceDisabled));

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
    const toolkit::Answer answer =
        toolkit::AskYesNo(QStringLiteral("Confirm"), QStringLiteral("Convert Subtitle Using Selected Points?"));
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
