// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/placed_lines_feature.h"

#include "app/features/sound_strip_feature.h"
#include "speech/placed_lines.h"
#include "subtitle/subtitle_document.h"
#include "video/interval_index.h"
#include "video/sound_strip.h"

#include <optional>
#include <utility>
#include <vector>

namespace cuemender {

// Turns a suggestion into bars on the sound strip: when the suggestion changes, the lines it
// places become intervals that carry their line number, and the strip gets the whole list at once.
PlacedLinesFeature::PlacedLinesFeature(const WindowParts& window, SoundStripFeature& strip,
                                       const SuggestFeature& suggest)
    : window_(window), strip_(strip), suggest_(suggest)
{
    suggestion_ = suggest.Connect(this);
}

void PlacedLinesFeature::SuggestionChanged()
{
    std::vector<IntervalIndex::Interval> spans;
    if (const std::optional<SyncSuggestion>& suggestion = suggest_.Suggested()) {
        // The suggestion was made for the lines open now: it is forgotten when they change.
        for (const PlacedLine& line : PlacedLines(window_.SubtitleDoc.Text().lines, *suggestion))
            spans.push_back({line.start, line.end, line.line});
    }
    // Also called with an empty list when there is no suggestion, which is what takes the earlier
    // bars away.
    strip_.Strip().SetPlacedLines(std::move(spans));
}

}  // namespace cuemender
