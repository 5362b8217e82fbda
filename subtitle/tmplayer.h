// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TMPlayer subtitle files: a cue a line, "hh:mm:ss:text" (also "h:mm:ss:", "hh:mm:ss=" and, with
// tenths of a second, "hh:mm:ss.d:"), the text's rows parted by "|". A cue has only its start:
// it ends as CueEnd says. Times are whole seconds, or tenths where the field has them. Often named
// .txt or .sub; only the content tells.

namespace cuemender {

class TimedFormat;
const TimedFormat& TmPlayerFormat();

}  // namespace cuemender
