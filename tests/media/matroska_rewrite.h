// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rewrites Matroska files written by ffmpeg to a pipe into the form live recorders leave: one
// Cluster of unknown size holding every block, no Cues. Test fixtures only.

#include <string>
#include <vector>

namespace cuemender::test {

// Joins the blocks of `pieces` (each a Matroska file written to a pipe, with the same tracks)
// into one Cluster after the headers of the first piece. Each piece's block timestamps stay as
// they were, so they start again at 0 where a piece begins; every piece must last less than the
// 32.7 s a cluster can span. With `keyFlags` false the blocks are not marked as key frames.
// Throws std::runtime_error on anything unexpected.
void JoinIntoOneCluster(const std::vector<std::string>& pieces, const std::string& out, bool keyFlags);

// Top-level elements of a Matroska file's segment.
struct MatroskaLayout {
    int clusters = 0;
    int cues = 0;
};
MatroskaLayout ReadMatroskaLayout(const std::string& path);

}  // namespace cuemender::test
