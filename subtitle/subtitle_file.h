// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing subtitle files. A file is cut into lines at CR LF, a lone CR or a lone LF;
// lines are written back with CR LF. Every other byte is kept as it is.

#include <string>
#include <string_view>
#include <vector>

namespace cuemender {

struct SubtitleText {
    std::vector<std::string> lines;
    bool finalLineEnd = false;  // the file ended with a line end

    bool operator==(const SubtitleText&) const = default;
};

// Pure rules on bytes.
SubtitleText SplitSubtitleText(std::string_view bytes);
std::string JoinSubtitleText(const SubtitleText& text);

// Reads a whole regular file. Throws Error("Cannot open file <path>") when it cannot be read or
// is not a regular file (a directory, a pipe, a device), the reason on a second line (WithReason).
SubtitleText ReadSubtitleFile(const std::string& path);
// The same, the bytes as they are.
std::string ReadSubtitleBytes(const std::string& path);

// Writes the text so that the file on disk is never left damaged: the bytes go to a new file in
// the same folder, which is flushed and then renamed over the target. If anything fails, the
// old file stays as it was and the new one is removed. Where no new file can be made beside an
// existing writable file (a folder the user may not write to), the file is rewritten in place
// instead: room is reserved first and the old bytes are put back when writing fails, but a crash
// or power cut during the write can leave it part new, part old.
// Throws Error("Cannot create file <path>") when the file cannot be created or replaced,
// Error("Failed to Save Stream") when writing fails, each with the reason on a second line
// (WithReason); an empty path gives the sentence alone.
void WriteSubtitleFile(const std::string& path, const SubtitleText& text);
// The same, the bytes as they are.
void WriteSubtitleBytes(const std::string& path, std::string_view bytes);

// Test seam: when set, called before each write(2) of the new file; returning false makes that
// write fail as a full disk would.
using WriteFaultHook = bool (*)(size_t bytesWrittenSoFar);
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace cuemender
