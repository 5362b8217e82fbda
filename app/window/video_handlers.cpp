// SPDX-License-Identifier: GPL-3.0-or-later
// The video preview in the main window: opening a video, the position bar, and the loop that
// keeps bar, video and the active wanted-frame field on the same frame.
#include "app/window/main.h"

#include "media/media_player.h"
#include "subtitle/microdvd.h"
#include "toolkit/edit.h"
#include "toolkit/scan_progress.h"
#include "toolkit/track_bar.h"

#include <QCoreApplication>
#include <QGroupBox>

#include <algorithm>
#include <cstdlib>

void TForm1::OpenVidClick()
{
    OpenDialog1.FilterIndex = 3;
    OpenDialog1.Title = QStringLiteral("Open Video File");
    if (OpenDialog1.Execute(this))
        OpenVideoFile(OpenDialog1.FileName);
}

void TForm1::OpenVideoFile(const QString& path)
{
    const QString previous = VideoPlayer->FileName();
    const bool wasOpen = VideoChosen() && VideoPlayer->Mode() != cuemender::MediaMode::NotReady;
    VideoPlayer->SetFileName(path);
    // A long index scan shows its progress, unless someone else follows it already.
    const bool showProgress = !VideoPlayer->OnScanProgress;
    if (showProgress)
        VideoPlayer->OnScanProgress = cuemender::MakeScanProgressDialog(path);
    try {
        VideoPlayer->Open();
    } catch (...) {
        if (showProgress)
            VideoPlayer->OnScanProgress = nullptr;
        if (wasOpen && VideoPlayer->Mode() != cuemender::MediaMode::NotReady) {
            // The file could not be read and the video open before is still shown: it stays.
            VideoPlayer->SetFileName(previous);
        } else if (wasOpen) {
            VideoNaturalSize = QSize();
            Events.VideoClosed();  // the video shown so far is gone
        }
        throw;
    }
    if (showProgress)
        VideoPlayer->OnScanProgress = nullptr;
    VideoNaturalSize = QSize();
    Events.VideoClosed();  // the video shown so far, if any, is gone
    VideoNaturalSize = VideoPlayer->DisplayRect().size();
    VideoPlayer->SetFrames(1);
    VideoPlayer->SetNotify(true);
    FlatPanel->show();
    VideoTrackBar->SetMax(VideoPlayer->Length());
    VideoTrackBar->setEnabled(true);
    FormResize();
    QCoreApplication::processEvents();
    VideoPlayer->Step();
    QCoreApplication::processEvents();
    VideoPlayer->Previous();
    QCoreApplication::processEvents();
    Events.VideoOpened();
}

void TForm1::VideoTrackBarChange()
{
    VideoPlayer->SetFrames(std::abs(VideoPlayer->Position() - VideoTrackBar->Position()));
    if (VideoPlayer->Position() < VideoTrackBar->Position())
        VideoPlayer->Step();
    else
        VideoPlayer->Back();
    VideoPlayer->SetFrames(1);
}

void TForm1::VideoPlayerNotify()
{
    if (VideoPlayer->Mode() == cuemender::MediaMode::NotReady)
        return;  // a late notification after the video was closed
    toolkit::Edit* field = FirstPoint->isEnabled() ? FirstWantFrame : LastWantFrame;
    // The frame whose picture is shown: past the last frame the video still shows the last one.
    const int32_t shown = ShownFrame();
    field->SetText(QString::fromStdString(cuemender::FormatFrameNumber(shown >= 0 ? shown : VideoPlayer->Position())));
    field->repaint();
    VideoPlayer->SetNotify(true);
}

void TForm1::FirstWantFrameChange()
{
    FollowWantedFrame(Point::First);
}

void TForm1::LastWantFrameChange()
{
    FollowWantedFrame(Point::Last);
}

void TForm1::FollowWantedFrame(Point point)
{
    toolkit::Edit* field = Controls(point).wantFrame;
    const int32_t wanted = FrameField(field);
    VideoTrackBar->SetPosition(wanted);
    // A frame before the first or past the last (a key at either end of the video) names no
    // picture: the field names the frame shown instead, as the counter does.
    const int32_t shown = ShownFrame();
    if (shown >= 0 && (wanted < 0 || wanted >= VideoPlayer->Length()))
        field->SetText(QString::fromStdString(cuemender::FormatFrameNumber(shown)));
}

int32_t TForm1::ShownFrame() const
{
    if (!VideoChosen() || VideoPlayer->Mode() == cuemender::MediaMode::NotReady || !VideoPlayer->HasPicture())
        return -1;
    return std::clamp(VideoPlayer->Position(), 0, std::max(VideoPlayer->Length() - 1, 0));
}

void TForm1::TogglePlayback()
{
    if (VideoPlayer->Mode() == cuemender::MediaMode::Stopped)
        VideoPlayer->Play();
    else
        VideoPlayer->Stop();
}

void TForm1::FormClose()
{
    // Only a video that is really open is stopped and closed, so closing always works.
    if (!VideoChosen() || VideoPlayer->Mode() == cuemender::MediaMode::NotReady)
        return;
    VideoPlayer->Stop();
    VideoPlayer->SetDisplay(nullptr);
    VideoPlayer->Close();
    Events.VideoClosed();
}
