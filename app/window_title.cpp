// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_title.h"

#include "app/main.h"
#include "media/media_player.h"

#include <QCoreApplication>

namespace cuemender {

namespace {

std::string FileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string WindowTitle(const std::string& subtitlePath, const std::string& videoPath, bool unsaved,
                        const std::string& version, const std::string& subtitleNote)
{
    if (subtitlePath.empty() && videoPath.empty())
        return kEmptyWindowTitle;
    // The files first: they are what tells one window from another in a task bar.
    const std::string dash = " \u2014 ";
    std::string title;
    if (!subtitlePath.empty())
        title += (unsaved ? "*" : "") + FileName(subtitlePath) + (subtitleNote.empty() ? "" : " (" + subtitleNote + ")") + dash;
    if (!videoPath.empty())
        title += FileName(videoPath) + dash;
    return title + (version.empty() ? "Cuemender" : "Cuemender " + version);
}

TitleFeature::TitleFeature(TForm1& window) : window_(window)
{
    window.SubtitleDoc.AddListener(this);
    window.Events.Add(this);
    Show();
}

TitleFeature::~TitleFeature()
{
    window_.Events.Remove(this);
    window_.SubtitleDoc.RemoveListener(this);
}

void TitleFeature::DocumentLoaded()
{
    unsaved_ = false;
    Show();
}

void TitleFeature::HistoryChanged()
{
    // A conversion, an undo or a redo; lines only placed anew on another video's frames are not.
    unsaved_ = true;
    Show();
}

void TitleFeature::Saved(const std::string& path)
{
    if (path != window_.SubtitleDoc.Path())
        return;  // a copy elsewhere leaves the file itself as it was
    unsaved_ = false;
    Show();
}

void TitleFeature::Show()
{
    const QString video = window_.VideoChosen() ? window_.VideoPlayer->FileName() : QString();
    // A SubRip file shown without a video counts 25 frames a second, and says so.
    const SubtitleDocument& document = window_.SubtitleDoc;
    const std::string note =
        document.Format() == SubtitleFormat::SubRip && document.Timing().Assumed() ? "SubRip, 25 fps assumed" : "";
    window_.setWindowTitle(QString::fromStdString(WindowTitle(document.Path(), video.toStdString(), unsaved_,
                                                              QCoreApplication::applicationVersion().toStdString(),
                                                              note)));
}

}  // namespace cuemender
