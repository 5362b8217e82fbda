// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/point_conversion.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/subtitle_document.h"

namespace cuemender {

// Handles a conversion defined by exactly two points. PointLineRefusal screens a single line,
// MapOfPoints builds the frame map and falls back on NoMapReason for advice when that fails, and
// ConvertThroughPoints passes the points on to the shared document conversion. Nothing is kept
// between calls.
std::optional<std::string> PointLineRefusal(int32_t line, const std::string& text)
{
    if (!IsFrameRateLine(line, text))
        return std::nullopt;
    return Filled(translate("PointConversion",
                            "Line %1 is the frame-rate line (%2), not a subtitle: it is never a "
                            "sync point. Choose a subtitle line."),
                  {std::to_string(line + 1), text});
}

// The order of the tests matters: two points on one line also share a start frame, so that
// narrower case must come first to get the more useful advice.
std::string NoMapReason(const TwoPoints& p, std::string_view sameVideoFrameAdvice)
{
    if (p.S1 == p.S2 && p.lines.first == p.lines.last)
        return Filled(translate("PointConversion", "Both points are on line %1: choose two different lines."),
                      {std::to_string(p.lines.first + 1)});
    if (p.S1 == p.S2)
        return Filled(translate("PointConversion",
                                "Both points' lines start at subtitle frame %1: choose lines that start at different "
                                "frames."),
                      {std::to_string(p.S1)});
    // The caller words this advice, as the way to pick another video frame depends on where the
    // points were entered.
    if (p.W1 == p.W2)
        return Filled(translate("PointConversion", "Both points are at video frame %1: %2"),
                      {std::to_string(p.W1), std::string(sameVideoFrameAdvice)});
    return translate("PointConversion", "Check both points.");
}

FrameMap MapOfPoints(const TwoPoints& p, std::string_view sameVideoFrameAdvice)
{
    try {
        return MakeFrameMap(p.W1, p.W2, p.S1, p.S2);
    } catch (const Error& e) {
        // The reason is worked out only after MakeFrameMap has refused, and is added to its
        // message.
        throw Error(WithReason(e.what(), NoMapReason(p, sameVideoFrameAdvice)));
    }
}

std::vector<std::string> ConvertThroughPoints(const SubtitleDocument& document, const TwoPoints& p, double videoRate)
{
    return ConvertDocumentContent(document, p.W1, p.W2, p.S1, p.S2, videoRate, p.lines);
}

}  // namespace cuemender
