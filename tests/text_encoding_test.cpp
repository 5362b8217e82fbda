// SPDX-License-Identifier: GPL-3.0-or-later
// Encodings of subtitle files: detection, and decoding that never loses a byte.
#include "subtitle/text_encoding.h"

#include "common/error.h"
#include "dialogue_fixtures.h"

#include <gtest/gtest.h>

namespace cuemender {
namespace {

// Tables of bytes and expected results for the text codec and the encoding detector. The codec
// tests decode bytes and encode the result, which must give back the input byte for byte, even
// where the bytes mean nothing in that encoding. The detector tests build subtitle text, turn it
// into a legacy code page where the case needs one, and compare the name reported. This helper
// covers the one-way cases, where text is encoded that the target may be unable to hold.
std::string Bytes(std::u16string_view text, const std::string& encoding)
{
    return TextCodec(encoding).Encode(text);
}

TEST(TextCodec, DecodesEachCodePageAndGivesEveryByteBack)
{
    struct Case {
        std::string encoding;
        std::string bytes;
        std::u16string text;
    };
    // A literal is split where a hex escape is followed by a letter such as b, which would
    // otherwise be read as another hex digit. In the broken UTF-8 row, E9 is not followed by a
    // continuation byte and becomes U+DCE9, while C3 28 becomes U+DCC3 and a normal bracket.
    // U+1F0A1 is the pair D83C DCA1, so encoding must take the pair as one character and not turn
    // DCA1 into the byte A1.
    const Case cases[] = {
        {"WINDOWS-1252", "\x85\x92\x93\x94\x96 caf\xe9", u"\u2026\u2019\u201c\u201d\u2013 caf\u00e9"},
        {"WINDOWS-1250", "\xb9\xe6\xea\xb3\xf1\xf3\x9c\x9f\xbf \xa3\x8c\xaf", u"ąćęłńóśźż ŁŚŻ"},
        {"ISO-8859-2", "\xb1\xe6\xea\xb3", u"ąćęł"},
        {"WINDOWS-1251", "\xc3\xe4\xe5 \xf2\xfb \xe1\xfb\xeb?", u"Где ты был?"},
        {"KOI8-R", "\xe7\xc4\xc5", u"Где"},
        {"UTF-8", "\xef\xbb\xbf{1}{1}25", u"\ufeff{1}{1}25"},
        // Bytes that do not decode stand in as U+DC00 + the byte and come back as they were.
        {"WINDOWS-1252",
         "a\x81"
         "b\x8d\x8f\x90\x9d",
         u"a\xdc81"
         "b\xdc8d\xdc8f\xdc90\xdc9d"},
        {"UTF-8", "caf\xe9 \xc3\x28 \xe2\x82", u"caf\xdce9 \xdcc3( \xdce2\xdc82"},
        {"UTF-8", "\xf0\x9f\x82\xa1", u"\U0001F0A1"},  // a pair whose low half lies in the escapes' range
        {"WINDOWS-1253", "\xc1\xe8\xde\xed\xe1 \xaa", u"Αθήνα \xdcaa"},
        {"", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding + " '" + c.bytes + "'");
        const TextCodec codec(c.encoding.empty() ? "UTF-8" : c.encoding);
        // EXPECT_TRUE prints neither UTF-16 string on failure; the trace above names the case.
        EXPECT_TRUE(codec.Decode(c.bytes) == c.text);
        EXPECT_EQ(codec.Encode(c.text), c.bytes);
    }
}

TEST(TextCodec, EveryByteValueSurvivesEveryKnownEncoding)
{
    std::string all;
    // The counter is an int because an eight-bit one could never reach 256.
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // The string is then 256 + 64 + 2 = 322 bytes long.
    all += all.substr(0xc0) + "\xe2\x82";  // lead bytes before others, and a cut sequence at the end
    for (const NamedEncoding& e : KnownEncodings()) {
        const TextCodec codec(e.name);
        EXPECT_EQ(codec.Encode(codec.Decode(all)), all) << e.name;
    }
}

TEST(TextCodec, CharactersTheEncodingLacksBecomeQuestionMarksAndUnknownNamesAreRefused)
{
    EXPECT_EQ(Bytes(u"Ж и € 1", "WINDOWS-1250"), "? ? \x80 1");
    // The emoji is two UTF-16 units but gives a single question mark, and so does the lone high
    // surrogate at the end.
    EXPECT_EQ(Bytes(u"a\U0001F600b\xd800", "WINDOWS-1251"), "a?b?");
    EXPECT_THROW(TextCodec("NO-SUCH-ENCODING"), Error);
}

TEST(DetectEncoding, NamesTheCodePageOfRealDialogue)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string encoding;
    };
    const std::string polish = dialogue::MicroDvd(dialogue::kPolish, "{1}{1}23.976");
    const std::string russian = dialogue::MicroDvd(dialogue::kRussian);
    const std::string western = dialogue::MicroDvd(dialogue::kWestern);
    const Case cases[] = {
        {"Polish, Windows-1250", dialogue::Iconv(polish, "CP1250"), "WINDOWS-1250"},
        {"Russian, Windows-1251", dialogue::Iconv(russian, "CP1251"), "WINDOWS-1251"},
        {"Russian, KOI8-R", dialogue::Iconv(russian, "KOI8-R"), "KOI8-R"},
        {"English, Windows-1252", dialogue::Iconv(western, "CP1252"), "WINDOWS-1252"},
        {"Polish, UTF-8 with a byte-order mark", "\xef\xbb\xbf" + polish, "UTF-8"},
        {"Russian, UTF-8", russian, "UTF-8"},
        {"plain ASCII", "{1}{2}Hello\r\n", "UTF-8"},
        {"nothing", "", "UTF-8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectEncoding(SplitSubtitleText(c.bytes)), c.encoding) << c.what;
}

TEST(DetectEncoding, LooksOnlyAtTheStartOfALongFile)
{
    // 80 KiB of plain ASCII, then Russian: past the detector's window, so the fallback counts.
    std::string bytes;
    // Each line has 43 bytes, so the loop stops after 1906 lines, at 81958 bytes.
    while (bytes.size() < 80 * 1024)
        bytes += "{100}{160}Hello there, how are you doing?\r\n";
    bytes += dialogue::Iconv(dialogue::MicroDvd(dialogue::kRussian), "CP1251");
    EXPECT_EQ(DetectEncoding(SplitSubtitleText(bytes)), "WINDOWS-1252");
}

}  // namespace
}  // namespace cuemender
