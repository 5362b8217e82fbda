// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The jumps every same-run comparison makes, so that the player, FFMS2 and libmpv land on the
// same frames: from 500 frames before the middle of the file, 20 jumps of about 1000 frames,
// forward and back by turns. Each one lands 37 frames further into its group of pictures than
// the one before it did, so that over the run the landing places spread over the whole group
// (a jump to the end of a group decodes many more frames than one to its start).

#include <algorithm>
#include <ctime>
#include <vector>

namespace cuemender::bench {

constexpr int kPeerJumps = 20;

inline int PeerJumpStart(int count)
{
    return std::max(0, count / 2 - 500);
}

// The frames the jumps land on, in order, after a first move to PeerJumpStart (not timed).
inline std::vector<int> PeerJumpTargets(int count)
{
    std::vector<int> targets;
    int frame = PeerJumpStart(count);
    for (int i = 0; i < kPeerJumps; ++i) {
        frame += (i % 2 == 0 ? 1000 : -1000) + 37;
        targets.push_back(std::clamp(frame, 0, std::max(0, count - 1)));
    }
    return targets;
}

// The processor time of the whole process (every thread) so far, in milliseconds: the work a
// jump costs, which the machine's load moves less than the time it takes.
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double MedianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace cuemender::bench
