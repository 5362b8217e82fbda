#include "speech/sync_suggestion.h"

#include "speech/onset_fit.h"
#include "speech/speech_frames.h"
#include "speech/timed_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cuemender {

namespace {

constexpr size_t kFewestLines = 6;
constexpr double kLeastSpeech = 0.03;     // share of the frames
constexpr double kMostSpeech = 0.92;      // above: sound everywhere, nothing to line up
constexpr double kLeastContrast = 4;      // standard deviations of the correlation
constexpr double kLeastMatch = 0.6;       // lines laid at random over speech score about 0.3
constexpr double kLeastExplained = 0.5;   // share of the lines
constexpr double kSearch = 0.5;           // seconds around a line's mapped start
constexpr double kQuietBefore = 0.4;      // seconds of silence before an onset taken as a point
constexpr double kLineGapBefore = 0.3;    // seconds between the previous line's end and this start
constexpr double kEdgeShare = 1.0 / 3;    // the lines a point may be taken from, at either end

double VideoRate(std::span<const double> frameTimes)
{
    const double span = frameTimes.back() - frameTimes.front();
    return span > 0 ? static_cast<double>(frameTimes.size() - 1) / span : 25;
}

double TimeOfFrame(std::span<const double> frameTimes, double frame, double rate)
{
    const double last = static_cast<double>(frameTimes.size() - 1);
    if (frame <= 0)
        return frameTimes.front() + frame / rate;
    if (frame >= last)
        return frameTimes.back() + (frame - last) / rate;
    const auto whole = static_cast<size_t>(frame);
    const double part = frame - static_cast<double>(whole);
    return frameTimes[whole] + part * (frameTimes[whole + 1] - frameTimes[whole]);
}

struct PointFinder {
    std::span<const TimedLine> lines;  // by start
    const std::vector<SpeechOnset>& onsets;
    std::span<const double> frameTimes;
    LineFit fit;
    double rate;

    double MappedTime(int32_t subtitleFrame) const
    {
        return TimeOfFrame(frameTimes, fit.scale * subtitleFrame + fit.offset, rate);
    }

    // The onset line `i` starts on, if it is the only one near and follows a pause.
    std::optional<SuggestedPoint> At(size_t i) const
    {
        const TimedLine& line = lines[i];
        const double start = MappedTime(line.start);
        if (i > 0 && start - MappedTime(lines[i - 1].end) < kLineGapBefore)
            return std::nullopt;
        if (i > 0 && lines[i - 1].end >= line.start)
            return std::nullopt;
        const auto near = std::lower_bound(onsets.begin(), onsets.end(), start - kSearch,
                                           [](const SpeechOnset& o, double t) { return o.time < t; });
        if (near == onsets.end() || near->time > start + kSearch)
            return std::nullopt;
        if (std::next(near) != onsets.end() && std::next(near)->time <= start + kSearch)
            return std::nullopt;
        if (near->silenceBefore < kQuietBefore)
            return std::nullopt;
        return SuggestedPoint{line.index, FrameAtTime(frameTimes, near->time)};
    }
};

SyncSuggestion NoFit(std::string reason)
{
    SyncSuggestion suggestion;
    suggestion.reason = std::move(reason);
    return suggestion;
}

}  // namespace

SyncSuggestion SuggestSyncPoints(std::span<const std::string> lines, const SpeechTrack& track,
                                 std::span<const double> frameTimes)
{
    std::vector<TimedLine> timed = TimedLines(lines);
    if (timed.size() < kFewestLines)
        return NoFit("the subtitle has too few timed lines.");
    if (frameTimes.size() < 2 || track.voiced.empty())
        return NoFit("the video has no sound to compare with.");
    const std::vector<uint8_t> speech = SpeechPerFrame(track, frameTimes);
    const auto voiced = std::count(speech.begin(), speech.end(), uint8_t{1});
    const double speechShare = static_cast<double>(voiced) / static_cast<double>(speech.size());
    if (speechShare < kLeastSpeech)
        return NoFit("the sound has too little speech.");
    if (speechShare > kMostSpeech)
        return NoFit("the sound is busy throughout (music or noise), no speech stands out.");

    // A stray frame number far past any length the video allows would only stretch the
    // correlation over empty frames.
    const auto reach = static_cast<int64_t>(speech.size()) * 4 + 100000;
    std::erase_if(timed, [&](const TimedLine& line) {
        return std::abs(static_cast<int64_t>(line.start)) > reach || std::abs(static_cast<int64_t>(line.end)) > reach;
    });
    if (timed.size() < kFewestLines)
        return NoFit("the subtitle has too few timed lines.");
    std::stable_sort(timed.begin(), timed.end(),
                     [](const TimedLine& a, const TimedLine& b) { return a.start < b.start; });
    const std::vector<SpeechOnset> onsets = SpeechOnsets(track);
    const double rate = VideoRate(frameTimes);
    const LineFit coarse = FitLinesToSpeech(timed, speech);
    SyncSuggestion suggestion;
    suggestion.scale = coarse.scale;
    suggestion.rates = MatchRatePair(coarse.scale);
    suggestion.offsetSeconds = coarse.offset / rate;
    suggestion.explained = ExplainedShare(timed, speech, coarse);
    if (coarse.contrast < kLeastContrast || coarse.match < kLeastMatch ||
        suggestion.explained < kLeastExplained) {
        suggestion.reason = "the subtitle's lines do not follow the speech (music or noise may hide it).";
        return suggestion;
    }
    const LineFit fit = RefineOnOnsets(timed, onsets, coarse, rate, frameTimes.front(), kSearch);
    suggestion.scale = fit.scale;
    suggestion.rates = MatchRatePair(fit.scale);
    suggestion.offsetSeconds = fit.offset / rate;
    suggestion.explained = ExplainedShare(timed, speech, fit);

    const PointFinder finder{timed, onsets, frameTimes, fit, rate};
    const auto edge = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(timed.size()) * kEdgeShare));
    std::optional<SuggestedPoint> first;
    for (size_t i = 0; i < edge && !first; ++i)
        first = finder.At(i);
    std::optional<SuggestedPoint> last;
    for (size_t i = timed.size(); i > timed.size() - edge && !last; --i)
        last = finder.At(i - 1);
    if (!first || !last || first->line == last->line) {
        suggestion.reason = "no clear start of speech lies under a line near the start and the end.";
        return suggestion;
    }
    suggestion.found = true;
    suggestion.first = *first;
    suggestion.last = *last;
    return suggestion;
}

std::string DescribeSuggestion(const SyncSuggestion& suggestion)
{
    if (!suggestion.found)
        return "No fit found that can be trusted: " + suggestion.reason;
    char scale[96];
    if (suggestion.rates && suggestion.rates->subtitle == suggestion.rates->video)
        std::snprintf(scale, sizeof scale, "same frame rate");
    else if (suggestion.rates)
        std::snprintf(scale, sizeof scale, "frame rate %g to %g fps", suggestion.rates->subtitle,
                      suggestion.rates->video);
    else
        std::snprintf(scale, sizeof scale, "scale %.5f", suggestion.scale);
    char text[256];
    std::snprintf(text, sizeof text,
                  "Found %s, offset %+.2f s; %.0f%% of the subtitle's lines lie on speech. "
                  "Check both points, then convert as usual.",
                  scale, suggestion.offsetSeconds, suggestion.explained * 100);
    return text;
}

}  // namespace cuemender
