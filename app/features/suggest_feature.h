// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tools > Suggest Sync Points: the video's sound is read in the background for speech (kept for
// the open video), the subtitle's lines are fitted to it, and the two points it proposes are
// stored as ENTER would store them, the first one active and shown. For a film with cuts, the
// points of its sides: the first and the last stored so, the ones between them added
// (PointsFeature), so that ENTER converts through all of them. The command is enabled while
// a subtitle and a video with sound are open. The last suggestion is kept for the sound strip, which
// shows where it places the lines, until the subtitle's lines or the video change.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "common/listeners.h"
#include "speech/sync_suggestion.h"
#include "subtitle/subtitle_document.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QAction;

namespace cuemender {

struct SuggestNeeds;
class PointsFeature;
class VideoSound;

class SuggestFeature : public WindowFeature, private SubtitleDocument::Listener {
public:
    SuggestFeature(const WindowParts& window, VideoSound& sound, PointsFeature& points);
    ~SuggestFeature() override;
    QAction* Command() const { return command_; }  // the menu item

    // As the menu item does.
    void Suggest();

    // The last suggestion made for the lines and the video open now (also one that proposed no
    // points); none before, and once the lines or the video change.
    const std::optional<SyncSuggestion>& Suggested() const { return suggested_; }
    class Listener {
    public:
        virtual void SuggestionChanged() = 0;  // Suggested() is another

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] Connection Connect(Listener* listener) const { return listeners_.Connect(listener); }

private:
    void VideoOpened() override;
    void VideoClosed() override;
    void DocumentLoaded() override;
    void LinesChanged() override { Forget(); }
    void CommandChanged();
    void ShowWhy(const SuggestNeeds& needs);
    void Keep(std::optional<SyncSuggestion> suggestion);
    void Forget() { Keep(std::nullopt); }

    WindowParts window_;
    VideoSound& sound_;
    PointsFeature& points_;
    QAction* command_ = nullptr;
    std::optional<SyncSuggestion> suggested_;
    mutable Listeners<Listener> listeners_;
    QObject context_;
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
