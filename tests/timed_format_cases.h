// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every timed format must do with each form its files come in: be told by its content, show a
// line a cue, give back every byte through a map that changes nothing, and change only its time
// fields through a map one second later.
#include "common/error.h"
#include "resync/time_map.h"
#include "resync/timed_retiming.h"
#include "subtitle/format_conversion.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_format.h"
#include "subtitle/timed_format.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace cuemender::test {

struct TimedForm {
    const char* name;
    std::string bytes;
    std::vector<std::string> viewAt25;  // the lines shown without a video
    std::string shiftedBySecond;        // after a map one second (25 frames) later
};

inline std::string Retimed(const TimedFormat& format, const std::string& bytes, int32_t shiftFrames)
{
    return JoinLines(RetimeTimedLines(format, SplitKeepingLineEnds(bytes),
                                      MakeRealFrameMap(shiftFrames, 100 + shiftFrames, 0, 100), FrameTiming()));
}

inline void CheckForms(const TimedFormat& format, std::span<const TimedForm> forms)
{
    for (const TimedForm& form : forms) {
        SCOPED_TRACE(form.name);
        EXPECT_EQ(DetectSubtitleFormat(form.bytes), format.Id());
        EXPECT_EQ(TimedViewLines(format.Read(SplitKeepingLineEnds(form.bytes), false), FrameTiming()), form.viewAt25);
        EXPECT_EQ(Retimed(format, form.bytes, 0), form.bytes);
        EXPECT_EQ(Retimed(format, form.bytes, 25), form.shiftedBySecond);
    }
}

// Lines the strict reader refuses, and re-timings past what a field holds: each an Error whose
// message has `says`.
struct Refusal {
    std::string bytes;
    int32_t shiftFrames;
    const char* says;
};

inline void CheckRefusals(const TimedFormat& format, std::span<const Refusal> refusals)
{
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.bytes);
        try {
            Retimed(format, r.bytes, r.shiftFrames);
            ADD_FAILURE() << "not refused";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
        // Shown all the same.
        EXPECT_NO_THROW(format.Read(SplitKeepingLineEnds(r.bytes), true));
    }
}

}  // namespace cuemender::test
