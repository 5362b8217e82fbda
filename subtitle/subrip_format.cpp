// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subrip.h"
#include "subtitle/timed_format.h"

namespace cuemender {

namespace {

// Plugs the SubRip reader and writer into the TimedFormat interface, so that code written for
// timed formats can handle .srt files without knowing their syntax. Read turns the cues of
// ReadSubRipCues into TimedCue values, whose fields carry position, length and separator along
// with the time. FormatTime picks its separator from such a field, so that a re-timed field keeps
// its look, while Write builds a whole new file from plain cues. The class holds no data, and
// SubRipFormat hands out one shared constant instance.
class SubRip final : public TimedFormat {
public:
    SubtitleFormat Id() const override { return SubtitleFormat::SubRip; }
    const char* Name() const override { return "SubRip"; }
    const char* OptionName() const override { return "subrip"; }
    const char* Extension() const override { return "srt"; }
    const char* Patterns() const override { return "*.srt"; }
    bool Looks(std::string_view bytes) const override { return LooksLikeSubRip(bytes); }

    std::vector<TimedCue> Read(std::span<const std::string> lines, bool lenient) const override
    {
        std::vector<TimedCue> cues;
        for (const SubRipCue& cue : ReadSubRipCues(lines, lenient)) {
            const SubRipTimeFields& f = cue.times;
            TimedCue timed;
            // `cues` holds just the cues before this one, so size() + 1 is its place counted from
            // 1: with two cues already read, a cue without a number becomes "at place 3".
            timed.name = cue.number.empty() ? CueAtPlace(cues.size() + 1) : cue.number;
            timed.line = cue.timeLine;
            timed.start = {f.startPos, f.startLength, f.start, true, f.startSeparator};
            timed.end = {f.endPos, f.endLength, f.end, true, f.endSeparator};
            timed.rows = cue.rows;
            cues.push_back(std::move(timed));
        }
        return cues;
    }

    int64_t Unit(const TimeField&) const override { return 1; }
    int64_t MaxMilliseconds(const TimeField&) const override { return kMaxSubRipMilliseconds; }
    std::string FormatTime(int64_t milliseconds, const TimeField& like) const override
    {
        // Any style but '.' gives a comma, so the result is a valid SubRip field whatever `like`
        // holds.
        return FormatSubRipTime(milliseconds, like.style == '.' ? '.' : ',');
    }

    // Numbered from 1, lines ending in CR LF, each cue followed by a blank line.
    std::string Write(std::span<const PlainCue> cues) const override
    {
        std::string bytes;
        size_t number = 0;
        for (const PlainCue& cue : cues) {
            bytes += std::to_string(++number) + "\r\n";
            bytes += FormatSubRipTime(cue.start) + " --> " + FormatSubRipTime(cue.end) + "\r\n";
            for (const std::string& row : cue.rows)
                bytes += row + "\r\n";
            bytes += "\r\n";
        }
        return bytes;
    }
};

}  // namespace

const TimedFormat& SubRipFormat()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers that store it.
    static const SubRip format;
    return format;
}

}  // namespace cuemender
