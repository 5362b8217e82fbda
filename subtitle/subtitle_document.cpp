#include "subtitle/subtitle_document.h"

#include "common/error.h"

namespace cuemender {

namespace {
const std::string kEmpty;
}  // namespace

SubtitleDocument::SubtitleDocument()
{
    SetText({});
}

void SubtitleDocument::SetText(SubtitleText text)
{
    std::string detected = DetectEncoding(text);
    auto codec = std::make_unique<TextCodec>(detected);
    text_ = std::move(text);
    detected_ = std::move(detected);
    codec_ = std::move(codec);
    history_.Clear();
}

void SubtitleDocument::Load(const std::string& path)
{
    SetText(ReadSubtitleFile(path));
}

void SubtitleDocument::Save(const std::string& path) const
{
    WriteSubtitleFile(path, text_);
}

void SubtitleDocument::Clear()
{
    SetText({});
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
    return true;
}

void SubtitleDocument::SwapAllLines(std::vector<std::string>& lines)
{
    if (lines.size() != text_.lines.size())
        throw Error("The subtitle has " + std::to_string(text_.lines.size()) + " lines, not " +
                    std::to_string(lines.size()));
    text_.lines.swap(lines);
}

void SubtitleDocument::SetEncoding(const std::string& name)
{
    codec_ = std::make_unique<TextCodec>(name.empty() ? detected_ : name);
}

}  // namespace cuemender
