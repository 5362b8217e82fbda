// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/suggest_reason.h"

namespace cuemender {

std::string SuggestUnavailableReason(const SuggestNeeds& needs)
{
    const std::string how =
        " The points are found by matching the subtitle's lines to the speech in the video's sound.";
    if (!needs.subtitle && !needs.video)
        return "Open a subtitle (Ctrl+O) and a video (Ctrl+Shift+O) first." + how;
    if (!needs.subtitle)
        return "Open a subtitle (Ctrl+O) first." + how;
    if (!needs.video)
        return "Open a video (Ctrl+Shift+O) first." + how;
    if (!needs.sound)
        return "The video has no sound track to find speech in. Choose the points by hand: Enter stores "
               "the first one.";
    return {};
}

}  // namespace cuemender
