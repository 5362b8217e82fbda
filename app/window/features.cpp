// SPDX-License-Identifier: GPL-3.0-or-later
// The features beside the main window, in the order they are built and told of changes. A new
// feature is one more line here; one that needs another is handed it, so it is built after it.
#include "app/window/main.h"

#include "app/features/cue_time_status.h"
#include "app/features/empty_hint.h"
#include "app/features/encoding_menu.h"
#include "app/features/file_opening.h"
#include "app/features/history_menu.h"
#include "app/features/overlay_feature.h"
#include "app/features/placed_lines_feature.h"
#include "app/features/point_walk.h"
#include "app/features/points_feature.h"
#include "app/features/recent_files.h"
#include "app/features/remembered_places.h"
#include "app/features/save_defaults.h"
#include "app/features/sound_strip_feature.h"
#include "app/features/standard_shortcuts.h"
#include "app/features/suggest_feature.h"
#include "app/features/suggest_key.h"
#include "app/features/unreadable_warning.h"
#include "app/features/unsaved_work.h"
#include "app/features/video_sound.h"
#include "app/features/video_timing_feature.h"
#include "app/features/window_title.h"

namespace {

// The feature is built on the heap and owned by the vector, so the returned reference stays good
// while the vector grows and for as long as the window keeps the feature. That lets one feature be
// handed to those built after it.
template <class T, class... Needs>
T& Add(std::vector<std::unique_ptr<cuemender::WindowFeature>>& features, Needs&&... needs)
{
    auto feature = std::make_unique<T>(std::forward<Needs>(needs)...);
    // Taken before the move: afterwards the local pointer is empty.
    T& added = *feature;
    features.push_back(std::move(feature));
    return added;
}

}  // namespace

// Runs last of the constructor's building steps: the pointers put into the parts are null until
// CreateControls and CreateMenu have made the controls and menu items.
void TForm1::CreateFeatures()
{
    using namespace cuemender;
    // Designated initialisers have to follow the order in which WindowParts declares its members.
    // The object itself ends with this function, so a feature that needs it later must hold a
    // copy.
    const WindowParts parts{
        .Window = this,
        .Commands = *this,
        .Events = Events,
        .SubtitleDoc = SubtitleDoc,
        .VideoPlayer = VideoPlayer,
        .SubtitleEdit = SubtitleEdit,
        .VideoTrackBar = VideoTrackBar,
        .VideoFile = VideoFile,
        .OpenDialog1 = OpenDialog1,
        .SaveDialog1 = SaveDialog1,
        .StatusBar1 = StatusBar1,
        .MainMenu = MainMenu,
        .File1 = File1,
        .Edit1 = Edit1,
        .View1 = View1,
        .Tools1 = Tools1,
        .Help1 = Help1,
        .OpenSubtitle1 = OpenSubtitle1,
        .OpenVideo1 = OpenVideo1,
        .Save1 = Save1,
        .Saveas1 = Saveas1,
        .Exit1 = Exit1,
        .About1 = About1,
        .CurrentLine = CurrentLine,
        .FirstPointLine = FirstPointLine,
        .FirstPointFrame = FirstPointFrame,
        .LastPointLine = LastPointLine,
        .LastPointFrame = LastPointFrame,
        .FirstPoint = FirstPoint,
        .FirstWantFrame = FirstWantFrame,
        .LastWantFrame = LastWantFrame,
    };
    Add<VideoTimingFeature>(Features, parts);
    // Kept by reference because the sound strip and the suggestions are both handed it.
    VideoSound& sound = Add<VideoSound>(Features, parts);
    const OverlayFeature& overlay = Add<OverlayFeature>(Features, parts);
    // The window's own pointers to feature items are null until this function has run.
    ShowSubtitles1 = overlay.ShowSubtitles();
    ShowFrameCounter1 = overlay.ShowFrameCounter();
    // Handed on to the points, the placed lines and the remembered places, so it must stay above
    // all three.
    SoundStripFeature& strip = Add<SoundStripFeature>(Features, parts, sound);
    // ConfirmConversion finds this feature again through Feature<PointsFeature>() to ask for added
    // points. Without it, the conversion uses the two points of the window alone.
    PointsFeature& points = Add<PointsFeature>(Features, parts, strip);
    const SuggestFeature& suggest = Add<SuggestFeature>(Features, parts, sound, points);
    SuggestSyncPoints1 = suggest.Command();
    Add<PlacedLinesFeature>(Features, parts, strip, suggest);
    Add<PointWalk>(Features, parts, points, suggest);
    AddSyncPoint1 = points.AddCommand();
    RemoveSyncPoint1 = points.RemoveCommand();
    SyncPointList1 = points.ListCommand();
    const HistoryMenu& history = Add<HistoryMenu>(Features, parts);
    UndoConversion1 = history.UndoAction();
    RedoConversion1 = history.RedoAction();
    const EncodingMenu& encodings = Add<EncodingMenu>(Features, parts);
    CharacterEncoding1 = encodings.Menu();
    EncodingChoices = encodings.Choices();
    Add<FileOpening>(Features, parts);
    Add<StandardShortcuts>(Features, parts);
    Add<SaveDefaults>(Features, parts);
    Add<EmptyWindowHint>(Features, parts);
    Add<TitleFeature>(Features, parts);
    Add<SuggestKey>(Features, parts, suggest);
    Add<UnreadableWarning>(Features, parts);
    Add<UnsavedWorkQuestion>(Features, parts);
    Add<RecentFiles>(Features, parts);
    // The strip was built long before, and the destructor removes features from the back, so this
    // one is gone before the strip it was handed.
    Add<RememberedPlaces>(Features, parts, strip);
    Add<CueTimeStatus>(Features, parts);
}
