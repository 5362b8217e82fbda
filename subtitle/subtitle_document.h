#pragma once
// The open subtitle: its lines as bytes, the file they came from, the encoding they are shown in,
// and the conversions that can be undone. The window owns it; the view draws it and keeps the
// selection; whatever else follows the subtitle listens to it.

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
    // Told after each change, in the order the listeners were added. A listener that throws
    // stops the ones after it; the change itself has been made.
    class Listener {
    public:
        virtual void DocumentLoaded() {}   // read from a file or cleared: new lines, encoding, history
        virtual void LinesChanged() {}     // lines replaced (a conversion, an undo, a redo)
        virtual void EncodingChanged() {}  // the encoding the lines are shown in
        virtual void HistoryChanged() {}   // what can be undone or redone
        virtual void Saved(const std::string& /*path*/) {}  // the lines were written to this file

    protected:
        ~Listener() = default;
    };

    SubtitleDocument();
    SubtitleDocument(const SubtitleDocument&) = delete;
    SubtitleDocument& operator=(const SubtitleDocument&) = delete;

    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);

    // Reads a whole file and detects its encoding; the history starts anew. Throws as
    // ReadSubtitleFile, and then nothing has changed.
    void Load(const std::string& path);
    void Save(const std::string& path) const;  // throws as WriteSubtitleFile
    void Clear();
    // The file the lines were last read from; empty when none was.
    const std::string& Path() const { return path_; }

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

    // A conversion: every line replaced by `lines`, the lines as they were kept for undo. Throws
    // as SwapAllLines, changing nothing.
    void ApplyConversion(std::vector<std::string> lines);
    // Each does nothing and returns false when there is no step.
    bool UndoConversion();
    bool RedoConversion();
    const ConversionHistory& History() const { return history_; }

private:
    void SetText(SubtitleText text, std::string path);
    void SwapLines(std::vector<std::string>& lines);
    template <class Event>
    void Tell(Event event);

    SubtitleText text_;
    std::string detected_;
    std::unique_ptr<TextCodec> codec_;
    ConversionHistory history_;
    std::string path_;
    std::vector<Listener*> listeners_;
};

}  // namespace cuemender
