#include "subtitle/subtitle_document.h"

#include "common/error.h"

#include <algorithm>

namespace cuemender {

namespace {
const std::string kEmpty;
}  // namespace

SubtitleDocument::SubtitleDocument()
{
    SetText({}, {});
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

void SubtitleDocument::SetText(SubtitleText text, std::string path)
{
    std::string detected = DetectEncoding(text);
    auto codec = std::make_unique<TextCodec>(detected);
    text_ = std::move(text);
    detected_ = std::move(detected);
    codec_ = std::move(codec);
    path_ = std::move(path);
    history_.Clear();
    Tell(&Listener::DocumentLoaded);
}

void SubtitleDocument::Load(const std::string& path)
{
    SetText(ReadSubtitleFile(path), path);
}

void SubtitleDocument::Save(const std::string& path) const
{
    WriteSubtitleFile(path, text_);
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* listener : listeners)
        listener->Saved(path);
}

void SubtitleDocument::Clear()
{
    SetText({}, {});
}

const std::string& SubtitleDocument::Line(int32_t index) const
{
    if (index < 0 || index >= LineCount())
        return kEmpty;
    return text_.lines[static_cast<size_t>(index)];
}

bool SubtitleDocument::ReplaceLine(int32_t index, std::string line)
{
    if (index < 0 || index >= LineCount())
        return false;
    text_.lines[static_cast<size_t>(index)] = std::move(line);
    Tell(&Listener::LinesChanged);
    return true;
}

void SubtitleDocument::SwapAllLines(std::vector<std::string>& lines)
{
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

void SubtitleDocument::ApplyConversion(std::vector<std::string> lines)
{
    SwapLines(lines);
    history_.Converted(std::move(lines));
    Tell(&Listener::LinesChanged);
    Tell(&Listener::HistoryChanged);
}

bool SubtitleDocument::UndoConversion()
{
    if (!history_.Undo([this](std::vector<std::string>& lines) { SwapLines(lines); }))
        return false;
    Tell(&Listener::LinesChanged);
    Tell(&Listener::HistoryChanged);
    return true;
}

bool SubtitleDocument::RedoConversion()
{
    if (!history_.Redo([this](std::vector<std::string>& lines) { SwapLines(lines); }))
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
