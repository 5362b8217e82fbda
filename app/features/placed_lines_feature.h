// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// After a suggestion, the sound strip shows where it places the subtitle's lines (the lines
// through the points it proposes), as thin bars above the speech; they go when the suggestion is
// forgotten (the lines or the video change).

#include "app/features/suggest_feature.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"

namespace cuemender {

class SoundStripFeature;

class PlacedLinesFeature : public WindowFeature, private SuggestFeature::Listener {
public:
    PlacedLinesFeature(const WindowParts& window, SoundStripFeature& strip, const SuggestFeature& suggest);

private:
    void SuggestionChanged() override;

    WindowParts window_;
    SoundStripFeature& strip_;
    const SuggestFeature& suggest_;
    Connection suggestion_;
};

}  // namespace cuemender
