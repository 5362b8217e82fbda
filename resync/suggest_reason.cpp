// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/suggest_reason.h"

#include "common/translate.h"

namespace cuemender {

// Tests the needs in a fixed order and returns the sentence for the first gap, or an empty string.
std::string SuggestUnavailableReason(const SuggestNeeds& needs)
{
    const std::string how =
        " " + translate("Suggest",
                        "The points are found by matching the subtitle's lines to the speech in the "
                        "video's sound.");
    // Comes before the single tests, which would name just one of two missing files.
    if (!needs.subtitle && !needs.video)
        return translate("Suggest", "Open a subtitle (Ctrl+O) and a video (Ctrl+Shift+O) first.") + how;
    if (!needs.subtitle)
        return translate("Suggest", "Open a subtitle (Ctrl+O) first.") + how;
    if (!needs.video)
        return translate("Suggest", "Open a video (Ctrl+Shift+O) first.") + how;
    // Both files are open by now, and without sound the matching sentence does not apply.
    if (!needs.sound)
        return translate("Suggest",
                         "The video has no sound track to find speech in. Choose the points by hand: "
                         "Enter stores the first one.");
    return {};
}

}  // namespace cuemender
