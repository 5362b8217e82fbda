// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open subtitle: its lines as bytes, the file they came from, its format, the encoding they
// are shown in, and the conversions that can be undone. The window owns it; the view draws it and
// keeps the selection; whatever else follows the subtitle listens to it.
//
// A MicroDVD file's lines are shown as they are. A file of a timed format (SubRip and the others
// of TimedFormat) is kept as its bytes (its lines with their own line ends: Content()); the lines
// shown (Text()) are made from its cues, one "{start}{end}text" line a cue at the frames of the
// frame timing, and made again when the timing changes.

#include "common/listeners.h"
#include "subtitle/conversion_history.h"
#include "subtitle/disk_stamp.h"
#include "subtitle/frame_timing.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_file.h"
#include "subtitle/subtitle_format.h"
#include "subtitle/timed_format.h"
#include "subtitle/text_encoding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cuemender {

class SubtitleDocument {
public:
    // Told after each change, in the order the listeners were added. A listener that throws
    // stops the ones after it; the change itself has been made.
    class Listener {
    public:
        virtual void DocumentLoaded() {}                    // read from a file or cleared: new lines, encoding, history
        virtual void LinesChanged() {}                      // lines replaced (a conversion, an undo, a redo)
        virtual void EncodingChanged() {}                   // the encoding the lines are shown in
        virtual void HistoryChanged() {}                    // what can be undone or redone
        virtual void Saved(const std::string& /*path*/) {}  // the lines were written to this file

    protected:
        ~Listener() = default;
    };

    SubtitleDocument();
    SubtitleDocument(const SubtitleDocument&) = delete;
    SubtitleDocument& operator=(const SubtitleDocument&) = delete;

    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);
    // AddListener, undone when the connection goes.
    [[nodiscard]] Connection Connect(Listener* listener) { return listeners_.Connect(listener); }

    // Reads a whole file and detects its format and encoding; the history starts anew. Throws as
    // ReadSubtitleFile, and then nothing has changed. A cue of a timed format whose time fields
    // cannot be read is shown as its lenient reader has it; re-timing the file names it.
    void Load(const std::string& path);
    // Writes the file in its own format: MicroDVD lines with CR LF, a timed format's bytes as they are.
    // Throws as WriteSubtitleFile, and Error when the file is no subtitle it reads (Unreadable()).
    // Written to its own file (SameFile as Path()), the lines count as saved there.
    void Save(const std::string& path);
    // Writes the file in `format`. In another format than its own the subtitle is converted at
    // the frame timing (MicroDvdToTimed, TimedToMicroDvd, TimedToTimed) into a copy: the document, its format
    // and Path() (what Save writes) stay as they were. The document's own file is always written
    // as Save writes it, in its own format. Throws as the conversion or Save, and then nothing
    // was written.
    void SaveAs(const std::string& path, SubtitleFormat format);
    void Clear();
    // The file the lines were last read from; empty when none was.
    const std::string& Path() const { return path_; }
    // Whether `path` is the file the lines were read from (SameFile).
    bool IsOwnFile(const std::string& path) const;
    // Whether the content differs from what was last read from or saved to Path(): an undo back
    // to the saved lines leaves nothing unsaved.
    bool Modified() const { return Content() != saved_; }
    // Whether another program has changed Path() on disk since it was read or saved here.
    bool ChangedOnDisk() const;
    // Why the file read is no subtitle Cuemender reads (UnreadableSubtitleWarning), when it is
    // not and holds any byte: such a file is never written and never converted, so that none of
    // its bytes is lost. Nothing for a subtitle, an empty file, or no file.
    const std::optional<std::string>& Unreadable() const { return unreadable_; }
    // Throws Error, with the reason, for a file that is Unreadable().
    void CheckConvertible() const;

    SubtitleFormat Format() const { return format_; }
    const char* FormatName() const { return cuemender::FormatName(format_); }
    // The format's code when it counts times; nullptr for MicroDVD.
    const TimedFormat* Timed() const { return timed_; }

    // When each video frame is shown: the open video's, or FrameTiming() without one. A timed
    // file's lines are made anew (LinesChanged); a MicroDVD file's do not change.
    void SetFrameTiming(FrameTiming timing);
    const FrameTiming& Timing() const { return timing_; }

    // What a conversion replaces: a MicroDVD file's lines (Text().lines), a timed format's lines
    // with their line ends.
    const std::vector<std::string>& Content() const;

    const SubtitleText& Text() const { return text_; }
    int32_t LineCount() const { return static_cast<int32_t>(text_.lines.size()); }
    const std::string& Line(int32_t index) const;  // empty outside the lines
    // The start of the cue shown as line `index`, in milliseconds as the file gives it, for a file
    // of timed cues (SubRip...); nothing for a MicroDVD file and outside the cues.
    std::optional<int64_t> CueStart(int32_t index) const;
    // False (nothing done) outside the lines, and for a timed format, whose lines come from its cues.
    bool ReplaceLine(int32_t index, std::string line);
    // Exchanges every line with `lines`. Throws Error, changing nothing, when the count differs
    // and for a timed format.
    void SwapAllLines(std::vector<std::string>& lines);

    // The encoding shown: the detected one unless another was chosen ("" returns to it). Throws
    // Error for a name the converter does not know.
    void SetEncoding(const std::string& name);
    const std::string& Encoding() const { return codec_->Name(); }
    const std::string& DetectedEncoding() const { return detected_; }
    const TextCodec& Codec() const { return *codec_; }

    // A conversion: the content replaced by `content` (of the form Content() has), the content as
    // it was kept for undo. Throws Error, changing nothing, when the line count differs, or for a
    // timed format the number of cues, and for a file that is Unreadable().
    void ApplyConversion(std::vector<std::string> content);
    // Each does nothing and returns false when there is no step.
    bool UndoConversion();
    bool RedoConversion();
    const ConversionHistory& History() const { return history_; }

private:
    // `encoding`: the one to show, "" for the detected one.
    void SetBytes(std::string_view bytes, SubtitleFormat format, std::string path, const std::string& encoding);
    void TellSaved(const std::string& path) const;
    void CheckWritable(const std::string& path) const;  // throws for an Unreadable() file
    void Write(const std::string& path, const std::string& bytes);
    void SwapLines(std::vector<std::string>& lines);
    void SwapContent(std::vector<std::string>& content);
    template <class Event>
    void Tell(Event event);

    SubtitleFormat format_ = SubtitleFormat::MicroDvd;
    FrameTiming timing_;
    const TimedFormat* timed_ = nullptr;   // the format's code when it counts times
    std::vector<std::string> timedLines_;  // then the file's lines with their line ends
    std::vector<TimedCue> cues_;           // and its cues
    SubtitleText text_;
    std::string detected_;
    std::unique_ptr<TextCodec> codec_;
    ConversionHistory history_;
    std::string path_;
    std::vector<std::string> saved_;  // the content as Path() holds it, as far as we know
    DiskStamp stamp_;                 // what Path() held when it was last read or written
    std::optional<std::string> unreadable_;
    Listeners<Listener> listeners_;
};

}  // namespace cuemender
