// SPDX-License-Identifier: GPL-3.0-or-later
// The features beside the main window, in the order they are built and told of changes. A new
// feature is one more line here.
#include "app/main.h"

#include "app/empty_hint.h"
#include "app/file_opening.h"
#include "app/video_sound.h"
#include "app/save_defaults.h"
#include "app/standard_shortcuts.h"
#include "app/unsaved_work.h"
#include "app/window_title.h"
#include "resync/history_menu.h"
#include "resync/suggest_feature.h"
#include "resync/suggest_key.h"
#include "subtitle/encoding_menu.h"
#include "subtitle/unreadable_warning.h"
#include "subtitle/video_timing_feature.h"
#include "video/overlay_feature.h"
#include "video/sound_strip_feature.h"

// Each feature is fully constructed before it joins the list, so its constructor can find only the
// ones above it there. The constructors use the window's widgets at once, so the menus and boxes
// must exist before this is called.
void TForm1::CreateFeatures()
{
    using namespace cuemender;
    Features.push_back(std::make_unique<VideoTimingFeature>(*this));
    Features.push_back(std::make_unique<VideoSound>(*this));
    Features.push_back(std::make_unique<OverlayFeature>(*this));
    Features.push_back(std::make_unique<SoundStripFeature>(*this));
    Features.push_back(std::make_unique<SuggestFeature>(*this));
    Features.push_back(std::make_unique<HistoryMenu>(*this));
    // Appends its separator and submenu to the View menu as it stands now, so moving this line can
    // change the order of the menu's entries.
    Features.push_back(std::make_unique<EncodingMenu>(*this));
    // main fetches this feature by its type to pass on the files of the command line.
    Features.push_back(std::make_unique<FileOpening>(*this));
    Features.push_back(std::make_unique<StandardShortcuts>(*this));
    Features.push_back(std::make_unique<SaveDefaults>(*this));
    Features.push_back(std::make_unique<EmptyWindowHint>(*this));
    Features.push_back(std::make_unique<TitleFeature>(*this));
    Features.push_back(std::make_unique<SuggestKey>(*this));
    Features.push_back(std::make_unique<UnreadableWarning>(*this));
    Features.push_back(std::make_unique<UnsavedWorkQuestion>(*this));
}
