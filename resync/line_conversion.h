#pragma once
// Every line of a MicroDVD subtitle through the frame map of the two points, as one step: the new
// lines are all computed before any is used, so a line that cannot be read changes nothing.

#include "resync/frame_map.h"

#include <span>
#include <string>
#include <vector>

namespace cuemender {

// The lines after the conversion. An empty line stays empty; the frame-rate line keeps its frames
// and takes `videoRate` (when above 0). Throws Error, quoting the subtitle's bytes, for a line
// whose frame fields cannot be read or whose new frames do not fit.
std::vector<std::string> ConvertMicroDvdLines(std::span<const std::string> lines, const FrameMap& map,
                                              double videoRate);

}  // namespace cuemender
