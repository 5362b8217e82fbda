// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MPL2 subtitle files: a cue a line, "[start][end]text", the times in tenths of a second and the
// text's rows parted by "|" (a "/" in front of a row makes it italic). The end may be left empty
// ("[123][]text"): such a cue ends as CueEnd says, and its empty field stays empty. Often named
// .txt or .sub; only the content tells.

namespace cuemender {

class TimedFormat;
const TimedFormat& Mpl2Format();

}  // namespace cuemender
