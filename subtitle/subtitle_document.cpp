// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subtitle_document.h"

#include "common/error.h"
#include "subtitle/format_conversion.h"

#include <algorithm>

namespace cuemender {

namespace {
const std::string kEmpty;
}  // namespace

SubtitleDocument::SubtitleDocument()
{
    SetBytes({}, SubtitleFormat::MicroDvd, {}, {});
}

void SubtitleDocument::AddListener(Listener* listener)
{
    listeners_.push_back(listener);
}

void SubtitleDocument::RemoveListener(Listener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

template <class Event>
void SubtitleDocument::Tell(Event event)
{
    // A copy: a listener may add or remove listeners while it is told.
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* listener : listeners)
        (listener->*event)();
}

void SubtitleDocument::SetBytes(std::string_view bytes, SubtitleFormat format, std::string path,
                                const std::string& encoding)
{
    SubtitleText text = SplitSubtitleText(bytes);
    std::string detected = DetectEncoding(text);
    std::vector<std::string> subRip;
    std::vector<SubRipCue> cues;
    if (format == SubtitleFormat::SubRip) {
        subRip = SplitKeepingLineEnds(bytes);
        cues = ReadSubRipCues(subRip, true);
        text.lines = SubRipViewLines(cues, timing_);
        text.finalLineEnd = !text.lines.empty();
    }
    auto codec = std::make_unique<TextCodec>(encoding.empty() ? detected : encoding);
    format_ = format;
    subRip_ = std::move(subRip);
    cues_ = std::move(cues);
    text_ = std::move(text);
    detected_ = std::move(detected);
    codec_ = std::move(codec);
    path_ = std::move(path);
    history_.Clear();
    Tell(&Listener::DocumentLoaded);
}

void SubtitleDocument::Load(const std::string& path)
{
    const std::string bytes = ReadSubtitleBytes(path);
    SetBytes(bytes, DetectSubtitleFormat(bytes), path, {});
}

void SubtitleDocument::Save(const std::string& path) const
{
    if (format_ == SubtitleFormat::SubRip)
        WriteSubtitleBytes(path, JoinLines(subRip_));
    else
        WriteSubtitleFile(path, text_);
    TellSaved(path);
}

void SubtitleDocument::TellSaved(const std::string& path) const
{
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* listener : listeners)
        listener->Saved(path);
}

void SubtitleDocument::SaveAs(const std::string& path, SubtitleFormat format) const
{
    if (format == format_) {
        Save(path);
        return;
    }
    const std::string bytes = format == SubtitleFormat::SubRip
                                  ? MicroDvdToSubRip(text_, timing_)
                                  : JoinSubtitleText(SubRipToMicroDvd(subRip_, timing_));
    // A copy in the other format: the document, and the file Save writes, stay as they were.
    WriteSubtitleBytes(path, bytes);
    TellSaved(path);
}

void SubtitleDocument::Clear()
{
    SetBytes({}, SubtitleFormat::MicroDvd, {}, {});
}

void SubtitleDocument::SetFrameTiming(FrameTiming timing)
{
    if (format_ != SubtitleFormat::SubRip) {
        timing_ = std::move(timing);
        return;
    }
    std::vector<std::string> lines = SubRipViewLines(cues_, timing);
    timing_ = std::move(timing);
    text_.lines.swap(lines);
    Tell(&Listener::LinesChanged);
}

const std::vector<std::string>& SubtitleDocument::Content() const
{
    return format_ == SubtitleFormat::SubRip ? subRip_ : text_.lines;
}

const std::string& SubtitleDocument::Line(int32_t index) const
{
    if (index < 0 || index >= LineCount())
        return kEmpty;
    return text_.lines[static_cast<size_t>(index)];
}

bool SubtitleDocument::ReplaceLine(int32_t index, std::string line)
{
    if (index < 0 || index >= LineCount() || format_ == SubtitleFormat::SubRip)
        return false;
    text_.lines[static_cast<size_t>(index)] = std::move(line);
    Tell(&Listener::LinesChanged);
    return true;
}

void SubtitleDocument::SwapAllLines(std::vector<std::string>& lines)
{
    if (format_ == SubtitleFormat::SubRip)
        throw Error("The lines of a SubRip file are made from its cues");
    SwapLines(lines);
    Tell(&Listener::LinesChanged);
}

void SubtitleDocument::SwapLines(std::vector<std::string>& lines)
{
    if (lines.size() != text_.lines.size())
        throw Error("The subtitle has " + std::to_string(text_.lines.size()) + " lines, not " +
                    std::to_string(lines.size()));
    text_.lines.swap(lines);
}

void SubtitleDocument::SwapContent(std::vector<std::string>& content)
{
    if (format_ != SubtitleFormat::SubRip) {
        SwapLines(content);
        return;
    }
    if (content.size() != subRip_.size())
        throw Error("The subtitle has " + std::to_string(subRip_.size()) + " lines, not " +
                    std::to_string(content.size()));
    std::vector<SubRipCue> cues = ReadSubRipCues(content, true);
    // A re-timing changes times only: other cues are other content (say, the shown lines).
    if (cues.size() != cues_.size())
        throw Error("The subtitle has " + std::to_string(cues_.size()) + " cues, not " + std::to_string(cues.size()));
    std::vector<std::string> lines = SubRipViewLines(cues, timing_);
    subRip_.swap(content);
    cues_ = std::move(cues);
    text_.lines = std::move(lines);
}

void SubtitleDocument::ApplyConversion(std::vector<std::string> content)
{
    SwapContent(content);
    history_.Converted(std::move(content));
    Tell(&Listener::LinesChanged);
    Tell(&Listener::HistoryChanged);
}

bool SubtitleDocument::UndoConversion()
{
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
    codec_ = std::make_unique<TextCodec>(name.empty() ? detected_ : name);
    Tell(&Listener::EncodingChanged);
}

}  // namespace cuemender
