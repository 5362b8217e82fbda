// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ASS (Advanced SubStation Alpha, "ScriptType: v4.00+", .ass) and SSA (SubStation Alpha v4.00,
// .ssa) subtitle files: sections in brackets, the cues being the Dialogue lines of [Events],
// whose fields come in the order of the section's Format line (the text last, commas and all).
// Only the Start and End fields change; the header, the styles, Comment lines and every override
// tag stay. Times are "h:mm:ss.cc", in hundredths of a second. A cue's text rows are parted by
// "\N" (or "\n").

namespace cuemender {

class TimedFormat;
const TimedFormat& AssFormat();
const TimedFormat& SsaFormat();

}  // namespace cuemender
