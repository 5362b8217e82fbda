// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/window_title.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "common/translate.h"
#include "media/media_player.h"
#include "subtitle/subtitle_document.h"

#include <QCoreApplication>
#include <QMainWindow>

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
        title += (unsaved ? "*" : "") + FileName(subtitlePath) +
                 (subtitleNote.empty() ? "" : " (" + subtitleNote + ")") + dash;
    if (!videoPath.empty())
        title += FileName(videoPath) + dash;
    return title + (version.empty() ? "Cuemender" : "Cuemender " + version);
}

TitleFeature::TitleFeature(const WindowParts& window) : window_(window)
{
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
    Show();
}

TitleFeature::~TitleFeature() = default;

bool TitleFeature::Unsaved() const
{
    return window_.SubtitleDoc.Modified();
}

void TitleFeature::DocumentLoaded()
{
    Show();
}

void TitleFeature::HistoryChanged()
{
    // A conversion, an undo or a redo: the lines may now differ from the file's, or be its again.
    Show();
}

void TitleFeature::Saved(const std::string&)
{
    Show();  // a copy elsewhere leaves the file itself, and the mark, as they were
}

void TitleFeature::Show()
{
    // The video named is one that is open: a failed open names nothing new.
    const bool videoOpen = window_.Commands.VideoChosen() && window_.VideoPlayer->Mode() != MediaMode::NotReady;
    const QString video = videoOpen ? window_.VideoPlayer->FileName() : QString();
    // A file of times (SubRip...) shown without a video counts 25 frames a second, and says so.
    const SubtitleDocument& document = window_.SubtitleDoc;
    const std::string note = document.Timed() != nullptr && document.Timing().Assumed()
                                 ? Filled(translate("WindowTitle", "%1, 25 fps assumed"), {document.FormatName()})
                                 : std::string();
    window_.Window->setWindowTitle(QString::fromStdString(WindowTitle(
        document.Path(), video.toStdString(), Unsaved(), QCoreApplication::applicationVersion().toStdString(), note)));
}

}  // namespace cuemender
