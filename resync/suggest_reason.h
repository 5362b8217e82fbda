// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why Tools > Suggest Sync Points cannot run yet, in a sentence for its tooltip and for the
// message shown when its key is pressed while it is greyed.

#include <string>

namespace cuemender {

struct SuggestNeeds {
    bool subtitle = false;  // a subtitle with lines is open
    bool video = false;     // a video is open
    bool sound = false;     // the open video has a sound track
};

// Empty when everything the command needs is there.
std::string SuggestUnavailableReason(const SuggestNeeds& needs);

}  // namespace cuemender
