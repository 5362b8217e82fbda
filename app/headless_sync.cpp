// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/headless_sync.h"

#include "common/error.h"
#include "media/analysis_audio.h"
#include "media/media_player.h"
#include "resync/conversion_check.h"
#include "resync/frame_map.h"
#include "resync/line_conversion.h"
#include "app/features/speech_of_file.h"
#include "speech/sync_suggestion.h"
#include "speech/voice_activity.h"
#include "subtitle/format_conversion.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"
#include "subtitle/frame_timing.h"
#include "subtitle/subtitle_document.h"
#include "subtitle/subtitle_format.h"
#include "subtitle/unreadable_subtitle.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using cuemender::SubtitleDocument;

std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// What the window's media player knows of a video: its frame rate (0 when the frames do not
// last the same) and when each frame is shown on the file's own clock, the clock of its sound.
struct VideoTiming {
    double frameRate = 0;
    std::vector<double> frameTimes;
    double origin = 0;  // frame 0 on the file's clock

    // The frames as a SubRip file's times are placed on them.
    cuemender::FrameTiming Frames() const
    {
        if (frameRate > 0)
            return cuemender::FrameTiming::Constant(frameRate);
        std::vector<double> starts(frameTimes);
        for (double& start : starts)
            start -= origin;
        return cuemender::FrameTiming::FromFrameTimes(std::move(starts));
    }
};

VideoTiming ReadVideoTiming(const QString& path)
{
    cuemender::MediaPlayer player;  // no display: nothing is drawn
    player.SetDecodeAhead(false);
    player.SetFileName(path);
    player.Open();
    VideoTiming timing;
    timing.frameRate = player.FrameRate();
    const int32_t frames = player.Length();
    const double origin = player.FirstFrameSeconds();
    timing.origin = origin;
    timing.frameTimes.resize(static_cast<size_t>(std::max(frames, 0)));
    for (int32_t i = 0; i < frames; ++i)
        timing.frameTimes[static_cast<size_t>(i)] = origin + player.FrameTime(i);
    return timing;
}

// The speech of the video's whole sound track.
cuemender::SpeechTrack ReadSpeechOfVideo(const std::string& path)
{
    return *cuemender::ReadSpeechOfFile(path, [](double) { return true; });
}

// A sync point as the window holds it: the line's index in the document and the wanted frame.
struct Point {
    int32_t line;
    int32_t frame;
};

// Points that would give a broken file: refused before anything is written.
class Refused : public cuemender::Error {
public:
    using Error::Error;
};

std::string LineName(int32_t line)
{
    return "line " + std::to_string(line + 1);
}

// Refuses points the window refuses: one on the frame-rate line, both on one line.
void CheckPointLines(const SubtitleDocument& document, Point first, Point last)
{
    for (const Point& point : {first, last}) {
        const std::string& text = document.Line(point.line);
        if (cuemender::IsFrameRateLine(point.line, text))
            throw Refused("Line " + std::to_string(point.line + 1) + " is the frame-rate line (" + text +
                          "), not a subtitle: it is never a sync point. Choose a subtitle line.");
    }
    if (first.line == last.line)
        throw Refused("Both points are on " + LineName(first.line) + ": choose two different lines.");
}

// Every line re-timed as ENTER, ENTER and Yes do in the window: the sub frames are the start
// fields of the points' lines, the frame-rate line takes the video's rate (when known); a SubRip
// file's times go through the same points at its frame timing, each point's cue starting on its
// frame. A map that would leave a line negative, reversed or past the range of frame numbers is
// refused.
std::vector<std::string> ConvertLines(const SubtitleDocument& document, Point first, Point last, double videoRate)
{
    const std::vector<std::string>& lines = document.Text().lines;
    CheckPointLines(document, first, last);
    const int32_t S1 = cuemender::ParseFrameNumber(cuemender::SubFrameText(lines.at(static_cast<size_t>(first.line))));
    const int32_t S2 = cuemender::ParseFrameNumber(cuemender::SubFrameText(lines.at(static_cast<size_t>(last.line))));
    const cuemender::FrameMap map = [&] {
        try {
            return cuemender::MakeFrameMap(first.frame, last.frame, S1, S2);
        } catch (const cuemender::Error& e) {
            throw Refused(cuemender::WithReason(
                e.what(), S1 == S2 ? "Both points' lines start at subtitle frame " + std::to_string(S1) +
                                         ": choose lines that start at different frames."
                                   : "Both points are at video frame " + std::to_string(first.frame) +
                                         ": give the frame where each line begins."));
        }
    }();
    if (const auto broken = cuemender::FindBrokenLine(lines, map))
        throw Refused(cuemender::WithReason("Nothing was written", cuemender::DescribeBrokenLine(*broken)));
    if (document.Format() == cuemender::SubtitleFormat::SubRip)
        return cuemender::ConvertDocumentContent(document, first.frame, last.frame, S1, S2, 0, {first.line, last.line});
    const double rate = cuemender::IsFrameRateLine(0, lines.front()) ? videoRate : 0;
    return cuemender::ConvertMicroDvdLines(lines, map, rate);
}

void LoadSubtitle(SubtitleDocument& document, const QString& path, std::ostream& err)
{
    document.Load(LocalPath(path));
    if (const auto warning = cuemender::UnreadableSubtitleWarning(document.Text()))
        err << "Warning: " << LocalPath(path) << ": " << *warning << '\n';
}

void ConvertAndSave(SubtitleDocument& document, Point first, Point last, double videoRate,
                    const CommandLine& commandLine, std::ostream& err)
{
    document.CheckConvertible();
    document.ApplyConversion(ConvertLines(document, first, last, videoRate));
    // The subtitle's own format unless --to or a ".srt" name asks for another, as Save As decides.
    const std::string path = LocalPath(commandLine.output);
    // Written over the subtitle read: not when another program has changed it since.
    if (document.IsOwnFile(path) && document.ChangedOnDisk())
        throw cuemender::Error(cuemender::WithReason(
            "Cannot save file " + path, "Another program changed it after it was read here; nothing was written."));
    const cuemender::SubtitleFormat format =
        cuemender::OutputFormat({path, document.Format(), commandLine.to, std::nullopt});
    document.SaveAs(path, format);
    if (const auto note = cuemender::ConversionRateNote(document.Text(), document.Format(), format, document.Timing()))
        err << "Note: " << *note << '\n';
}

int Suggest(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    SubtitleDocument document;
    LoadSubtitle(document, commandLine.files.at(0), err);
    const QString& video = commandLine.files.at(1);
    const VideoTiming timing = ReadVideoTiming(video);
    document.SetFrameTiming(timing.Frames());
    const cuemender::SpeechTrack track = ReadSpeechOfVideo(LocalPath(video));
    const cuemender::SyncSuggestion suggestion =
        cuemender::SuggestSyncPoints(document.Text().lines, track, timing.frameTimes);
    if (!suggestion.found) {
        err << cuemender::DescribeSuggestion(suggestion) << '\n';
        return kNoTrustedFitExit;
    }
    out << cuemender::DescribeSuggestion(suggestion) << '\n'
        << "first: line " << suggestion.first.line + 1 << " at frame " << suggestion.first.frame << '\n'
        << "last: line " << suggestion.last.line + 1 << " at frame " << suggestion.last.frame << '\n';
    out.flush();
    if (commandLine.output.isEmpty())
        return 0;
    try {
        ConvertAndSave(document, {suggestion.first.line, suggestion.first.frame},
                       {suggestion.last.line, suggestion.last.frame}, timing.frameRate, commandLine, err);
    } catch (const Refused& e) {
        err << e.what() << '\n';
        return kNoTrustedFitExit;
    }
    return 0;
}

int Convert(const CommandLine& commandLine, std::ostream& err)
{
    SubtitleDocument document;
    LoadSubtitle(document, commandLine.files.at(0), err);
    for (const SyncPointArgument& point : {*commandLine.first, *commandLine.last}) {
        if (point.line > document.LineCount()) {
            err << "Line " << point.line << " is not in " << LocalPath(commandLine.files.at(0)) << ": it has "
                << document.LineCount() << " lines.\n";
            return kUsageErrorExit;
        }
    }
    double videoRate = 0;
    if (commandLine.files.size() > 1) {
        const VideoTiming timing = ReadVideoTiming(commandLine.files.at(1));
        videoRate = timing.frameRate;
        document.SetFrameTiming(timing.Frames());
    }
    try {
        ConvertAndSave(document, {commandLine.first->line - 1, commandLine.first->frame},
                       {commandLine.last->line - 1, commandLine.last->frame}, videoRate, commandLine, err);
    } catch (const Refused& e) {
        err << e.what() << '\n';
        return kUsageErrorExit;
    }
    return 0;
}

}  // namespace

int RunHeadlessSync(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    try {
        return commandLine.mode == RunMode::Suggest ? Suggest(commandLine, out, err) : Convert(commandLine, err);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kFileErrorExit;
    }
}
