// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two films the same-run comparisons step and jump through: 0 is 640x480 MPEG-4 part 2 in
// AVI at 25 fps (15000 frames), 1 is 1920x1080 H.264 in Matroska at 24 fps (4320 frames); both
// with sound and groups of 250 pictures. Made once and kept (MakeVideoFixture).

#include "tests/media/video_fixtures.h"

#include <string>

namespace cuemender::bench {

struct PeerFilm {
    std::string path;
    int frames;
    double fps;
};

inline PeerFilm MakePeerFilm(int which)
{
    test::FixtureOptions o;
    o.gop = 250;
    o.sound = true;
    if (which == 0) {
        o.width = 640;
        o.height = 480;
        o.fps = 25;
        return {test::MakeVideoFixture(test::VideoKind::Mpeg4Avi, 15000, o), 15000, 25};
    }
    o.width = 1920;
    o.height = 1080;
    o.fps = 24;
    return {test::MakeVideoFixture(test::VideoKind::H264Mkv, 4320, o), 4320, 24};
}

}  // namespace cuemender::bench
