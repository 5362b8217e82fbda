// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the user left things, kept between runs: the folder the open and save dialogs start in,
// the window's size and place, and the sound strip's zoom.
//
// One folder serves both kinds of file: the last one a subtitle or a video was opened from or a
// subtitle saved to. A film's subtitle usually lies beside it, so the video dialog that follows
// a subtitle starts where the subtitle was found, and the next session starts where the last
// one worked. (Save as starts at the open subtitle itself, as before.)

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QObject>
#include <QString>

#include <memory>

namespace cuemender {

class SoundStripFeature;

class RememberedPlaces : public WindowFeature, private SubtitleDocument::Listener {
public:
    RememberedPlaces(const WindowParts& window, SoundStripFeature& strip);
    ~RememberedPlaces() override;

    QString Folder() const { return folder_; }

private:
    class WindowWatch;

    void VideoOpened() override;
    void DocumentLoaded() override;
    void Saved(const std::string& path) override;
    void UseFolderOf(const QString& path);
    void WindowShown();
    void StoreWindow();  // its place once it was shown, and the strip's zoom

    WindowParts window_;
    SoundStripFeature& strip_;
    QString folder_;
    bool shown_ = false;
    std::unique_ptr<WindowWatch> watch_;
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
