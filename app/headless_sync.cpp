// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/headless_sync.h"

#include "app/features/speech_of_file.h"
#include "common/error.h"
#include "common/translate.h"
#include "media/media_player.h"
#include "resync/conversion_check.h"
#include "resync/frame_map.h"
#include "resync/line_conversion.h"
#include "resync/piecewise_conversion.h"
#include "resync/point_conversion.h"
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
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using cuemender::Filled;
using cuemender::SubtitleDocument;
using cuemender::translate;

std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The video's timing, as the window's player reads it.
std::shared_ptr<const cuemender::VideoTiming> ReadVideoTiming(const QString& path)
{
    cuemender::MediaPlayer player;  // no display: nothing is drawn
    player.SetDecodeAhead(false);
    player.SetFileName(path);
    player.Open();
    return player.Timing();
}

cuemender::FrameTiming FramesOf(const cuemender::VideoTiming& timing)
{
    return cuemender::FrameTiming::OfVideo(timing.frameRate, timing.frameTimes);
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

// Every line re-timed as ENTER, ENTER and Yes do in the window: the sub frames are the start
// fields of the points' lines, the frame-rate line takes the video's rate (when known); a SubRip
// file's times go through the same points at its frame timing, each point's cue starting on its
// frame. Points the window refuses are refused, and so is a map that would leave a line negative,
// reversed or past the range of frame numbers: there is nobody to ask.
std::vector<std::string> ConvertLines(const SubtitleDocument& document, Point first, Point last, double videoRate)
{
    const std::vector<std::string>& lines = document.Text().lines;
    for (const Point& point : {first, last}) {
        if (const auto why = cuemender::PointLineRefusal(point.line, document.Line(point.line)))
            throw Refused(*why);
    }
    const int32_t S1 = cuemender::ParseFrameNumber(cuemender::SubFrameText(lines.at(static_cast<size_t>(first.line))));
    const int32_t S2 = cuemender::ParseFrameNumber(cuemender::SubFrameText(lines.at(static_cast<size_t>(last.line))));
    const cuemender::TwoPoints points{{first.line, last.line}, S1, S2, first.frame, last.frame};
    const std::string kSameFrame = translate("HeadlessSync", "give the frame where each line begins.");
    if (first.line == last.line)
        throw Refused(cuemender::NoMapReason(points, kSameFrame));
    const cuemender::FrameMap map = [&] {
        try {
            return cuemender::MapOfPoints(points, kSameFrame);
        } catch (const cuemender::Error& e) {
            throw Refused(e.what());
        }
    }();
    if (const auto broken = cuemender::FindBrokenLine(lines, map))
        throw Refused(cuemender::WithReason(translate("HeadlessSync", "Nothing was written"),
                                            cuemender::DescribeBrokenLine(*broken)));
    return cuemender::ConvertThroughPoints(document, points, videoRate);
}

// Every line re-timed through two points or more, as the window converts through them, with the
// same refusals as ConvertLines; a segment whose speed differs from the others' is noted.
std::vector<std::string> ConvertThroughAll(const SubtitleDocument& document,
                                           const std::vector<cuemender::LinePoint>& points, double videoRate,
                                           std::ostream& err)
{
    std::vector<cuemender::FramePoint> framed;
    std::optional<cuemender::BrokenLine> broken;
    try {
        framed = cuemender::PointsOnLines(document, points);
        broken = cuemender::FindBrokenLineThroughPoints(document.Text().lines, framed);
    } catch (const cuemender::Error& e) {
        throw Refused(e.what());
    }
    if (broken)
        throw Refused(cuemender::WithReason(translate("HeadlessSync", "Nothing was written"),
                                            cuemender::DescribeBrokenLine(*broken)));
    for (const cuemender::PointSegment& segment : cuemender::DescribeSegments(framed)) {
        if (!segment.odd)
            continue;
        char speed[32];
        std::snprintf(speed, sizeof speed, "x%.5f", segment.speed);
        err << Filled(translate("HeadlessSync",
                                "Note: the lines from line %1 to line %2 go at speed %3, unlike the "
                                "others: a bad point, or a cut between them."),
                      {std::to_string(segment.from.line + 1), std::to_string(segment.to.line + 1), speed})
            << '\n';
    }
    return cuemender::ConvertThroughManyPoints(document, points, videoRate);
}

void LoadSubtitle(SubtitleDocument& document, const QString& path, std::ostream& err)
{
    document.Load(LocalPath(path));
    if (const auto warning = cuemender::UnreadableSubtitleWarning(document.Text()))
        err << Filled(translate("HeadlessSync", "Warning: %1: %2"), {LocalPath(path), *warning}) << '\n';
}

// The new lines of the document, computed before anything changes.
using Conversion = std::function<std::vector<std::string>(const SubtitleDocument&)>;

void ConvertAndSave(SubtitleDocument& document, const Conversion& convert, const CommandLine& commandLine,
                    std::ostream& err)
{
    document.CheckConvertible();
    document.ApplyConversion(convert(document));
    // The subtitle's own format unless --to or a ".srt" name asks for another, as Save As decides.
    const std::string path = LocalPath(commandLine.output);
    // Written over the subtitle read: not when another program has changed it since.
    if (document.IsOwnFile(path) && document.ChangedOnDisk())
        throw cuemender::Error(cuemender::WithReason(
            Filled(translate("HeadlessSync", "Cannot save file %1"), {path}),
            translate("HeadlessSync", "Another program changed it after it was read here; nothing was written.")));
    const cuemender::SubtitleFormat format =
        cuemender::OutputFormat({path, document.Format(), commandLine.to, std::nullopt});
    document.SaveAs(path, format);
    if (const auto note = cuemender::ConversionRateNote(document.Text(), document.Format(), format, document.Timing()))
        err << Filled(translate("HeadlessSync", "Note: %1"), {*note}) << '\n';
}

void ConvertAndSave(SubtitleDocument& document, Point first, Point last, double videoRate,
                    const CommandLine& commandLine, std::ostream& err)
{
    ConvertAndSave(
        document, [&](const SubtitleDocument& d) { return ConvertLines(d, first, last, videoRate); }, commandLine, err);
}

// A film with cuts whose every side got points: the cuts and the points, and the file converted
// through all of them as --point converts.
int WriteRepair(SubtitleDocument& document, const cuemender::SyncSuggestion& suggestion, double videoRate,
                const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    out << cuemender::DescribeRepair(suggestion) << '\n';
    std::vector<cuemender::LinePoint> points;
    for (const cuemender::SuggestedPoint& point : suggestion.points) {
        out << "point: line " << point.line + 1 << " at frame " << point.frame << '\n';
        points.push_back({point.line, point.frame});
    }
    out.flush();
    if (commandLine.output.isEmpty())
        return 0;
    try {
        ConvertAndSave(
            document, [&](const SubtitleDocument& d) { return ConvertThroughAll(d, points, videoRate, err); },
            commandLine, err);
    } catch (const Refused& e) {
        err << e.what() << '\n';
        return kNoTrustedFitExit;
    }
    return 0;
}

int Suggest(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    SubtitleDocument document;
    LoadSubtitle(document, commandLine.files.at(0), err);
    const QString& video = commandLine.files.at(1);
    const auto timing = ReadVideoTiming(video);
    document.SetFrameTiming(FramesOf(*timing));
    const cuemender::SpeechTrack track = ReadSpeechOfVideo(LocalPath(video));
    const cuemender::SyncSuggestion suggestion =
        cuemender::SuggestSyncPoints(document.Text().lines, track, timing->OnFileClock());
    if (!suggestion.found && suggestion.repaired)
        return WriteRepair(document, suggestion, timing->frameRate, commandLine, out, err);
    if (!suggestion.found) {
        // A film with cuts whose every side is not trusted: what was found, and nothing written.
        err << cuemender::DescribeRepair(suggestion) << '\n';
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
                       {suggestion.last.line, suggestion.last.frame}, timing->frameRate, commandLine, err);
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
    std::vector<SyncPointArgument> given = commandLine.points;
    if (given.empty())
        given = {*commandLine.first, *commandLine.last};
    for (const SyncPointArgument& point : given) {
        if (point.line > document.LineCount()) {
            err << Filled(translate("HeadlessSync", "Line %1 is not in %2: it has %3 lines."),
                          {std::to_string(point.line), LocalPath(commandLine.files.at(0)),
                           std::to_string(document.LineCount())})
                << '\n';
            return kUsageErrorExit;
        }
    }
    double videoRate = 0;
    if (commandLine.files.size() > 1) {
        const auto timing = ReadVideoTiming(commandLine.files.at(1));
        videoRate = timing->frameRate;
        document.SetFrameTiming(FramesOf(*timing));
    }
    try {
        if (!commandLine.points.empty()) {
            std::vector<cuemender::LinePoint> points;
            for (const SyncPointArgument& point : commandLine.points)
                points.push_back({point.line - 1, point.frame});
            ConvertAndSave(
                document, [&](const SubtitleDocument& d) { return ConvertThroughAll(d, points, videoRate, err); },
                commandLine, err);
        } else {
            ConvertAndSave(document, {commandLine.first->line - 1, commandLine.first->frame},
                           {commandLine.last->line - 1, commandLine.last->frame}, videoRate, commandLine, err);
        }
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
