#pragma once
// The open subtitle: its lines as bytes, the encoding they are shown in, and the conversions that
// can be undone. The window owns it; the view draws it and keeps the selection.

#include "resync/conversion_history.h"
#include "subtitle/subtitle_file.h"
#include "subtitle/text_encoding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cuemender {

class SubtitleDocument {
public:
    SubtitleDocument();

    // Reads a whole file and detects its encoding; the history starts anew. Throws as
    // ReadSubtitleFile, and then nothing has changed.
    void Load(const std::string& path);
    void Save(const std::string& path) const;  // throws as WriteSubtitleFile
    void Clear();

    const SubtitleText& Text() const { return text_; }
    int32_t LineCount() const { return static_cast<int32_t>(text_.lines.size()); }
    const std::string& Line(int32_t index) const;   // empty outside the lines
    bool ReplaceLine(int32_t index, std::string line);  // false (nothing done) outside the lines
    // Exchanges every line with `lines`. Throws Error, changing nothing, when the count differs.
    void SwapAllLines(std::vector<std::string>& lines);

    // The encoding shown: the detected one unless another was chosen ("" returns to it). Throws
    // Error for a name the converter does not know.
    void SetEncoding(const std::string& name);
    const std::string& Encoding() const { return codec_->Name(); }
    const std::string& DetectedEncoding() const { return detected_; }
    const TextCodec& Codec() const { return *codec_; }

    ConversionHistory& History() { return history_; }
    const ConversionHistory& History() const { return history_; }

private:
    void SetText(SubtitleText text);

    SubtitleText text_;
    std::string detected_;
    std::unique_ptr<TextCodec> codec_;
    ConversionHistory history_;
};

}  // namespace cuemender
