// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/text_encoding.h"

#include "common/error.h"
#include "common/translate.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>

namespace cuemender {

namespace {

// Finds the character encoding of a subtitle's lines and converts text between that encoding and
// UTF-16 through iconv. Detection accepts UTF-8 when all lines are valid; otherwise it asks
// uchardet about the start of the text and keeps the guess only if a trial TextCodec reads
// printable ASCII unchanged. A TextCodec owns one converter for each direction, and even its const
// methods change the converters' state, so one object must not be used by two threads at once.
// Bytes that do not decode travel through UTF-16 as escapes, which Encode turns back into the same
// bytes.
constexpr size_t kDetectionBytes = 64 * 1024;
// The low eight bits are zero, so a byte can be put in with OR and taken out with a mask: 0xE9
// becomes 0xDCE9 and back.
constexpr char16_t kEscapeBase = 0xDC00;

// EncodingLabel compares these names exactly, and DetectorGuess returns upper case, so an entry in
// lower case would not be found for a detected encoding.
constexpr std::array kKnown{
    NamedEncoding{"UTF-8", Translatable("TextEncoding", "Unicode (UTF-8)")},
    NamedEncoding{"WINDOWS-1250", Translatable("TextEncoding", "Central European (Windows-1250)")},
    NamedEncoding{"ISO-8859-2", Translatable("TextEncoding", "Central European (ISO-8859-2)")},
    NamedEncoding{"WINDOWS-1251", Translatable("TextEncoding", "Cyrillic (Windows-1251)")},
    NamedEncoding{"KOI8-R", Translatable("TextEncoding", "Cyrillic (KOI8-R)")},
    NamedEncoding{"WINDOWS-1252", Translatable("TextEncoding", "Western (Windows-1252)")},
    NamedEncoding{"WINDOWS-1253", Translatable("TextEncoding", "Greek (Windows-1253)")},
    NamedEncoding{"WINDOWS-1254", Translatable("TextEncoding", "Turkish (Windows-1254)")},
    NamedEncoding{"WINDOWS-1256", Translatable("TextEncoding", "Arabic (Windows-1256)")},
    NamedEncoding{"WINDOWS-1257", Translatable("TextEncoding", "Baltic (Windows-1257)")},
};

const char* Utf16Name()
{
    // The byte order is named because the buffers are read as native char16_t; with plain
    // "UTF-16", iconv may put a byte order mark before the text.
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

iconv_t Handle(void* p)
{
    return static_cast<iconv_t>(p);
}

// Whether lines can be shown in the encoding one at a time: the converter knows it, it keeps no
// state from one byte to the next (shift sequences), and ASCII, the frame fields included, reads
// as ASCII.
bool Usable(const std::string& name)
{
    // These are prefixes, so "UTF-16" refuses UTF-16LE and UTF-16BE too. Their units are wider
    // than a byte, and cutting lines at single CR or LF bytes could split one.
    for (const char* stateful : {"UTF-16", "UTF-32", "UCS-", "UTF-7", "ISO-2022", "HZ"})
        if (name.starts_with(stateful))
            return false;
    std::string ascii;
    for (char c = ' '; c < 0x7F; ++c)
        ascii += c;
    try {
        const std::u16string shown = TextCodec(name).Decode(ascii);
        // The lengths are compared as well. A byte that did not decode comes back as an escape and
        // so counts as a difference.
        return std::equal(shown.begin(), shown.end(), ascii.begin(), ascii.end(),
                          [](char16_t a, char b) { return a == static_cast<char16_t>(b); });
    } catch (const Error&) {
        return false;
    }
}

// Changes only a to z, whatever the locale, which is enough for encoding names.
std::string Upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    return out;
}

// What the detector names, as the converter's name; "" when it names nothing useful.
std::string DetectorGuess(const SubtitleText& text)
{
    std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(), uchardet_delete);
    size_t fed = 0;
    for (const std::string& line : text.lines) {
        if (fed >= kDetectionBytes)
            break;
        // The last line fed may be cut, so one very long line cannot push the sample past the
        // limit.
        const size_t take = std::min(line.size(), kDetectionBytes - fed);
        if (uchardet_handle_data(detector.get(), line.data(), take) != 0)
            return {};
        // The lines were stored without their ends. A line feed keeps the last byte of one line
        // and the first of the next from being taken for one multi-byte character.
        uchardet_handle_data(detector.get(), "\n", 1);
        fed += take + 1;
    }
    // The detector settles its answer only when told that the data has ended. The name it returns
    // belongs to it, so Upper copies it before the detector is deleted.
    uchardet_data_end(detector.get());
    std::string name = Upper(uchardet_get_charset(detector.get()));
    if (name == "ISO-8859-1")
        return "WINDOWS-1252";  // its superset: quotes and dashes in 0x80-0x9F
    // Windows-1254 likewise extends ISO-8859-9 with printable characters in 0x80-0x9F.
    if (name == "ISO-8859-9")
        return "WINDOWS-1254";
    if (name == "ASCII" || name == "UTF-8")
        return {};  // not so: the bytes are not valid UTF-8
    return name;
}

}  // namespace

// Checks strictly: overlong forms, surrogates, values past U+10FFFF and sequences cut off at the
// end all fail. Empty input is valid.
bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        // 0x80-0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms of
        // ASCII, so none of them is taken as a first byte.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else
            return false;
        // The last byte needed is at i + extra: a three-byte sequence at 0 needs index 2, so n = 2
        // is too short.
        if (i + extra >= n)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Two-byte sequences need no check here, since a first byte from 0xC2 already gives at
        // least 0x80. E0 80 80 gives 0 and is overlong; ED A0 80 gives 0xD800, a surrogate; F4 90
        // 80 80 gives 0x110000, past the end of Unicode.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

std::span<const NamedEncoding> KnownEncodings()
{
    return kKnown;
}

std::string EncodingLabel(std::string_view name)
{
    for (const NamedEncoding& e : kKnown)
        if (name == e.name)
            return e.label;
    return std::string(name);
}

std::string DetectEncoding(const SubtitleText& text)
{
    // Plain ASCII and a file without lines also pass, so both are called UTF-8.
    if (std::all_of(text.lines.begin(), text.lines.end(), [](const std::string& l) { return IsValidUtf8(l); }))
        return "UTF-8";
    std::string guess = DetectorGuess(text);
    if (!guess.empty() && Usable(guess))
        return guess;
    return "WINDOWS-1252";
}

TextCodec::TextCodec(const std::string& name) : name_(name)
{
    iconv_t to = iconv_open(Utf16Name(), name.c_str());
    iconv_t from = iconv_open(name.c_str(), Utf16Name());
    // iconv_open reports failure as -1 cast to iconv_t, not as a null pointer.
    const auto failed = reinterpret_cast<iconv_t>(-1);
    if (to == failed || from == failed) {
        // The destructor does not run when a constructor throws, so a converter that did open has
        // to be closed here.
        if (to != failed)
            iconv_close(to);
        if (from != failed)
            iconv_close(from);
        throw Error("Unknown character encoding " + name);
    }
    toUtf16_ = to;
    fromUtf16_ = from;
}

TextCodec::~TextCodec()
{
    iconv_close(Handle(toUtf16_));
    iconv_close(Handle(fromUtf16_));
}

std::u16string TextCodec::Decode(std::string_view bytes) const
{
    std::u16string out;
    out.reserve(bytes.size());
    iconv_t cd = Handle(toUtf16_);
    // Returns the converter to its initial state, so that nothing from an earlier call affects
    // this text.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    std::array<char16_t, 512> buffer;
    for (;;) {
        char* o = reinterpret_cast<char*>(buffer.data());
        size_t oLeft = sizeof(buffer);
        const size_t r = inLeft > 0 ? iconv(cd, &in, &inLeft, &o, &oLeft) : iconv(cd, nullptr, nullptr, &o, &oLeft);
        // Saved at once, since the append below may allocate and change errno.
        const int error = errno;
        out.append(buffer.data(), static_cast<size_t>(o - reinterpret_cast<char*>(buffer.data())) / 2);
        if (r != static_cast<size_t>(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        // The buffer was full. Its contents are already appended and iconv has moved `in` forward,
        // so the next round goes on from there.
        if (error == E2BIG)
            continue;
        if (inLeft == 0)
            break;
        // A byte that does not decode (or an incomplete sequence at the end): kept as an escape.
        out.push_back(static_cast<char16_t>(kEscapeBase | static_cast<unsigned char>(*in)));
        // Steps over one byte only, so that a good character right after it still decodes: 41 FF
        // 42 read as UTF-8 gives 0041 DCFF 0042.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// Cuts the text at the escapes, converts the runs between them and puts each escape's byte in
// directly: a, U+DCE9, b encoded as UTF-8 gives 61 E9 62.
std::string TextCodec::Encode(std::u16string_view text) const
{
    std::string out;
    out.reserve(text.size());
    iconv_t cd = Handle(fromUtf16_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 1024> buffer;
    auto convert = [&](std::u16string_view part) {
        char* in = const_cast<char*>(reinterpret_cast<const char*>(part.data()));
        // iconv counts bytes, and each UTF-16 unit has two.
        size_t inLeft = part.size() * 2;
        while (inLeft > 0) {
            char* o = buffer.data();
            size_t oLeft = buffer.size();
            const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
            const int error = errno;
            out.append(buffer.data(), static_cast<size_t>(o - buffer.data()));
            if (r != static_cast<size_t>(-1) || error == E2BIG)
                continue;
            // A character the encoding lacks (or a lone surrogate): one "?" for it.
            const size_t at = static_cast<size_t>(in - reinterpret_cast<const char*>(part.data())) / 2;
            const char16_t c = part[at];
            const size_t skip = (c >= 0xD800 && c <= 0xDBFF && inLeft >= 4) ? 4 : 2;
            out.push_back('?');
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        char* o = buffer.data();
        size_t oLeft = buffer.size();
        // Writes out what the converter still holds and returns it to its initial state, so that a
        // raw byte appended next does not land in the middle of a sequence.
        iconv(cd, nullptr, nullptr, &o, &oLeft);
        out.append(buffer.data(), static_cast<size_t>(o - buffer.data()));
    };
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The second half of a real pair can lie in the escape range: U+1F4A9 is D83D DCA9, and
        // DCA9 there is no escape for the byte A9.
        const bool paired = i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
        if (c < kEscapeBase || c > kEscapeBase + 0xFF || paired)
            continue;
        // An escape stands for its byte.
        convert(text.substr(begin, i - begin));
        out.push_back(static_cast<char>(c & 0xFF));
        begin = i + 1;
    }
    // The run after the last escape, or the whole text when there was none.
    convert(text.substr(begin));
    return out;
}

}  // namespace cuemender
