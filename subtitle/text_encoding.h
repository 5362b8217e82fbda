// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character encoding of a subtitle file. Lines stay bytes; an encoding only says how they are
// shown. Detection looks at the bytes once, when a file is opened; decoding and encoding go through
// the C library's converter (iconv).

#include "subtitle/subtitle_file.h"

#include <span>
#include <string>
#include <string_view>

namespace cuemender {

bool IsValidUtf8(std::string_view bytes);

// The encodings offered by name, in menu order: the converter's name and what a person reads.
struct NamedEncoding {
    const char* name;
    const char* label;
};
std::span<const NamedEncoding> KnownEncodings();
// The label of a known encoding, otherwise the name itself.
std::string EncodingLabel(std::string_view name);

// "UTF-8" when every line is valid UTF-8; otherwise what the detector finds in the file's first
// 64 KiB, and "WINDOWS-1252" when it names nothing that can show lines one at a time (Latin-1 is
// read as Windows-1252, as web browsers do).
std::string DetectEncoding(const SubtitleText& text);

// Converts between one encoding's bytes and UTF-16. A byte that does not decode becomes U+DC00 +
// the byte (an unpaired surrogate, as Python's "surrogateescape" does), so that every byte still
// shows and Encode gives it back. A character the encoding lacks is encoded as "?".
class TextCodec {
public:
    // Throws Error("Unknown character encoding <name>") when the converter does not know it.
    explicit TextCodec(const std::string& name);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    const std::string& Name() const { return name_; }
    std::u16string Decode(std::string_view bytes) const;
    std::string Encode(std::u16string_view text) const;

private:
    std::string name_;
    void* toUtf16_;
    void* fromUtf16_;
};

}  // namespace cuemender
