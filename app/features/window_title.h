// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's title names the open subtitle and video, the subtitle marked with "*" while its
// conversion is not saved to its own file, and the program's version as --version prints it:
// "*film.sub — film.mkv — Cuemender 0.1alpha". With nothing open it is the window's own caption,
// which names the same version.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <string>

namespace cuemender {

// The caption with nothing open.
inline constexpr const char* kEmptyWindowTitle = "Cuemender 0.1alpha";

// The title for these files (empty paths when not open); `version` as --version prints it.
// `subtitleNote`, when not empty, follows the subtitle's name in brackets.
std::string WindowTitle(const std::string& subtitlePath, const std::string& videoPath, bool unsaved,
                        const std::string& version, const std::string& subtitleNote = {});

class TitleFeature : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit TitleFeature(const WindowParts& window);
    ~TitleFeature() override;

    bool Unsaved() const;  // the lines differ from what the file holds, as far as we know

private:
    void VideoOpened() override { Show(); }
    void VideoClosed() override { Show(); }
    void DocumentLoaded() override;
    void HistoryChanged() override;
    void Saved(const std::string& path) override;
    void Show();

    WindowParts window_;
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
