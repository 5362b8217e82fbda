// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subtitle_document.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/format_conversion.h"
#include "subtitle/unreadable_subtitle.h"

#include <algorithm>

namespace cuemender {

namespace {
// Keeps the open subtitle in two forms: the content, which is saved and converted, and the lines,
// which are shown. For MicroDVD both are text_.lines; for a timed format the content is
// timedLines_, and cues_ and text_.lines are derived from it, so the three must be replaced
// together. SetBytes sets up the state for loading and clearing, conversions, undo and redo go
// through SwapContent, and saving goes through Write. New values are worked out in locals before
// members change, and listeners are told last.
const std::string kEmpty;
}  // namespace

SubtitleDocument::SubtitleDocument()
{
    SetBytes({}, SubtitleFormat::MicroDvd, {}, {});
}

void SubtitleDocument::AddListener(Listener* listener)
{
    listeners_.Add(listener);
}

void SubtitleDocument::RemoveListener(Listener* listener)
{
    listeners_.Remove(listener);
}

// `event` is a pointer to a Listener method without parameters, so one template serves all of
// those; Saved takes a path and goes through TellSaved.
template <class Event>
void SubtitleDocument::Tell(Event event)
{
    listeners_.Tell([event](Listener& listener) { (listener.*event)(); });
}

void SubtitleDocument::SetBytes(std::string_view bytes, SubtitleFormat format, std::string path,
                                const std::string& encoding)
{
    SubtitleText text = SplitSubtitleText(bytes);
    std::string detected = DetectEncoding(text);
    const TimedFormat* timed = TimedFormatOf(format);
    std::vector<std::string> timedLines;
    std::vector<TimedCue> cues;
    if (timed != nullptr) {
        timedLines = SplitKeepingLineEnds(bytes);
        // Read leniently, so that a file with a broken time line can still be opened and shown.
        cues = timed->Read(timedLines, true);
    }
    // Only a file with something in it can lose bytes: one that is empty or blank is saved as ever.
    const bool blank =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    std::optional<std::string> unreadable = blank ? std::nullopt : UnreadableSubtitleWarning(text, !cues.empty());
    if (timed != nullptr) {
        // timing_ is not reset by a load, so a new timed file is shown at the frame timing set
        // before it.
        text.lines = TimedViewLines(cues, timing_);
        text.finalLineEnd = !text.lines.empty();
    }
    // Made before the first member changes, so that an unknown encoding name throws with the old
    // document still whole, and before `detected` is moved from below.
    auto codec = std::make_unique<TextCodec>(encoding.empty() ? detected : encoding);
    format_ = format;
    timed_ = timed;
    timedLines_ = std::move(timedLines);
    cues_ = std::move(cues);
    text_ = std::move(text);
    detected_ = std::move(detected);
    codec_ = std::move(codec);
    path_ = std::move(path);
    unreadable_ = std::move(unreadable);
    // Content() chooses by timed_ between timedLines_ and text_.lines, so all three must be in
    // place before this copy is taken.
    saved_ = Content();
    stamp_ = path_.empty() ? DiskStamp{} : StampOf(path_, bytes);
    history_.Clear();
    Tell(&Listener::DocumentLoaded);
}

void SubtitleDocument::Load(const std::string& path)
{
    const std::string bytes = ReadSubtitleBytes(path);
    SetBytes(bytes, DetectSubtitleFormat(bytes), path, {});
}

bool SubtitleDocument::IsOwnFile(const std::string& path) const
{
    return SameFile(path, path_);
}

bool SubtitleDocument::ChangedOnDisk() const
{
    return !path_.empty() && ChangedSince(path_, stamp_);
}

void SubtitleDocument::CheckWritable(const std::string& path) const
{
    if (unreadable_)
        throw Error(
            WithReason(Filled(translate("SubtitleDocument", "Cannot save file %1"), {path}),
                       *unreadable_ + " " +
                           translate("SubtitleDocument",
                                     "Cuemender never writes such a file, so that none of its bytes is lost.")));
}

void SubtitleDocument::Write(const std::string& path, const std::string& bytes)
{
    CheckWritable(path);
    const bool own = IsOwnFile(path);
    WriteSubtitleBytes(path, bytes);
    // A copy written elsewhere leaves saved_ and stamp_ alone, so Modified() and ChangedOnDisk()
    // go on comparing with the document's own file. Content() matches `bytes` here because SaveAs
    // sends the own file through Save, never through a conversion.
    if (own) {
        saved_ = Content();
        stamp_ = StampOf(path_, bytes);
    }
    TellSaved(path);
}

void SubtitleDocument::Save(const std::string& path)
{
    Write(path, timed_ != nullptr ? JoinLines(timedLines_) : JoinSubtitleText(text_));
}

void SubtitleDocument::TellSaved(const std::string& path) const
{
    listeners_.Tell([&](Listener& listener) { listener.Saved(path); });
}

void SubtitleDocument::SaveAs(const std::string& path, SubtitleFormat format)
{
    // The file itself is only ever written as what it is: a copy in another format over it would
    // leave the document believing it holds what it read.
    if (format == format_ || IsOwnFile(path)) {
        Save(path);
        return;
    }
    CheckWritable(path);
    const TimedFormat* to = TimedFormatOf(format);
    // The formats differ here and only MicroDVD has no TimedFormat, so `to` is not null when
    // timed_ is.
    const std::string bytes = timed_ == nullptr ? MicroDvdToTimed(*to, text_, timing_)
                              : to == nullptr   ? JoinSubtitleText(TimedToMicroDvd(*timed_, timedLines_, timing_))
                                                : TimedToTimed(*timed_, *to, timedLines_);
    // A copy in the other format: the document, and the file Save writes, stay as they were.
    Write(path, bytes);
}

void SubtitleDocument::Clear()
{
    SetBytes({}, SubtitleFormat::MicroDvd, {}, {});
}

void SubtitleDocument::SetFrameTiming(FrameTiming timing)
{
    if (timed_ == nullptr) {
        timing_ = std::move(timing);
        return;
    }
    // Made from the cues' milliseconds, not from the frames shown before, so that repeated timing
    // changes do not add up rounding errors.
    std::vector<std::string> lines = TimedViewLines(cues_, timing);
    timing_ = std::move(timing);
    text_.lines.swap(lines);
    Tell(&Listener::LinesChanged);
}

std::optional<int64_t> SubtitleDocument::CueStart(int32_t index) const
{
    // A timed format shows one line a cue, so a line's index is also its cue's index.
    if (timed_ == nullptr || index < 0 || static_cast<size_t>(index) >= cues_.size())
        return std::nullopt;
    return cues_[static_cast<size_t>(index)].start.ms;
}

const std::vector<std::string>& SubtitleDocument::Content() const
{
    return timed_ != nullptr ? timedLines_ : text_.lines;
}

const std::string& SubtitleDocument::Line(int32_t index) const
{
    if (index < 0 || index >= LineCount())
        return kEmpty;
    return text_.lines[static_cast<size_t>(index)];
}

bool SubtitleDocument::ReplaceLine(int32_t index, std::string line)
{
    if (index < 0 || index >= LineCount() || timed_ != nullptr)
        return false;
    text_.lines[static_cast<size_t>(index)] = std::move(line);
    Tell(&Listener::LinesChanged);
    return true;
}

void SubtitleDocument::SwapAllLines(std::vector<std::string>& lines)
{
    if (timed_ != nullptr)
        throw Error(std::string("The lines of a ") + timed_->Name() + " file are made from its cues");
    SwapLines(lines);
    Tell(&Listener::LinesChanged);
}

// An exchange, not a copy: `lines` comes back holding the old lines, which is what an undo needs.
void SubtitleDocument::SwapLines(std::vector<std::string>& lines)
{
    if (lines.size() != text_.lines.size())
        throw Error("The subtitle has " + std::to_string(text_.lines.size()) + " lines, not " +
                    std::to_string(lines.size()));
    text_.lines.swap(lines);
}

void SubtitleDocument::SwapContent(std::vector<std::string>& content)
{
    if (timed_ == nullptr) {
        SwapLines(content);
        return;
    }
    if (content.size() != timedLines_.size())
        throw Error("The subtitle has " + std::to_string(timedLines_.size()) + " lines, not " +
                    std::to_string(content.size()));
    // The cues are read again from the new content, since their times and field positions may both
    // have moved. Equal line counts do not prove equal cues: if one of two time lines is broken,
    // the lines are as many as before but the lenient reader finds one cue, and the content is
    // refused below.
    std::vector<TimedCue> cues = timed_->Read(content, true);
    // A re-timing changes times only: other cues are other content (say, the shown lines).
    if (cues.size() != cues_.size())
        throw Error("The subtitle has " + std::to_string(cues_.size()) + " cues, not " + std::to_string(cues.size()));
    std::vector<std::string> lines = TimedViewLines(cues, timing_);
    // The checks and the new view are done, so a refused content has changed nothing; from here
    // `content` holds the previous lines for the caller.
    timedLines_.swap(content);
    cues_ = std::move(cues);
    text_.lines = std::move(lines);
}

void SubtitleDocument::CheckConvertible() const
{
    if (unreadable_)
        throw Error(
            WithReason(translate("SubtitleDocument", "Cannot convert the subtitle"),
                       *unreadable_ + " " +
                           translate("SubtitleDocument",
                                     "Cuemender never converts such a file, so that none of its bytes is lost.")));
}

void SubtitleDocument::ApplyConversion(std::vector<std::string> content)
{
    CheckConvertible();
    SwapContent(content);
    // After SwapContent, `content` is what the document held before the conversion, so this stores
    // the state an undo brings back.
    history_.Converted(std::move(content));
    Tell(&Listener::LinesChanged);
    Tell(&Listener::HistoryChanged);
}

bool SubtitleDocument::UndoConversion()
{
    // SwapContent leaves the replaced content in the vector it is given, so the same exchange
    // serves undo here and redo below. Listeners hear nothing when there was no step.
    if (!history_.Undo([this](std::vector<std::string>& content) { SwapContent(content); }))
        return false;
    Tell(&Listener::LinesChanged);
    Tell(&Listener::HistoryChanged);
    return true;
}

bool SubtitleDocument::RedoConversion()
{
    if (!history_.Redo([this](std::vector<std::string>& content) { SwapContent(content); }))
        return false;
    Tell(&Listener::LinesChanged);
    Tell(&Listener::HistoryChanged);
    return true;
}

void SubtitleDocument::SetEncoding(const std::string& name)
{
    // The new codec is complete before the old one is released, so a name that throws leaves the
    // current encoding in use. The bytes of the lines are not touched; the encoding only affects
    // how they are shown.
    codec_ = std::make_unique<TextCodec>(name.empty() ? detected_ : name);
    Tell(&Listener::EncodingChanged);
}

}  // namespace cuemender
