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
                        const std::string& version)
{
    if (subtitlePath.empty() && videoPath.empty())
        return kEmptyWindowTitle;
    // The files first: they are what tells one window from another in a task bar.
    const std::string dash = " \u2014 ";
    std::string title;
    if (!subtitlePath.empty())
        title += (unsaved ? "*" : "") + FileName(subtitlePath) + dash;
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

void TitleFeature::LinesChanged()
{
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
    window_.setWindowTitle(QString::fromStdString(WindowTitle(window_.SubtitleDoc.Path(), video.toStdString(),
                                                              unsaved_,
                                                              QCoreApplication::applicationVersion().toStdString())));
}

}  // namespace cuemender
