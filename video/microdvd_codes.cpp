// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/microdvd_codes.h"

#include "subtitle/blanks.h"
#include "subtitle/microdvd.h"

namespace cuemender {

namespace {

// Splits a MicroDVD line into rows and turns the control codes at the front of each row into a
// style. ParseStyledRows peels those codes off with CodeAt, keeping row styles apart from
// line-wide ones, and strips the codes left further inside. Line-wide styles are merged in only
// after the last row, because a later row may still set them. A Code's value is a view into the
// parsed text and must not outlive it.
struct Code {
    char kind;
    std::string_view value;
    size_t length;  // of the whole code, braces included
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A code at the start of `text`: "{", one letter, ":", a value without braces, "}".
std::optional<Code> CodeAt(std::string_view text)
{
    // The shortest code is four characters with an empty value, such as "{y:}".
    if (text.size() < 4 || text[0] != '{' || !IsLetter(text[1]) || text[2] != ':')
        return std::nullopt;
    for (size_t i = 3; i < text.size(); ++i) {
        if (text[i] == '{')
            return std::nullopt;
        if (text[i] == '}')
            return Code{text[1], text.substr(3, i - 3), i + 1};
    }
    return std::nullopt;
}

void AddStyles(RowStyle& style, std::string_view letters)
{
    for (char c : letters) {
        switch (c | 0x20) {  // either case
        case 'i': style.italic = true; break;
        case 'b': style.bold = true; break;
        case 'u': style.underline = true; break;
        case 's': style.strikeout = true; break;
        default: break;
        }
    }
}

// "$BBGGRR" (the "$" may be missing, blanks around allowed) as 0xRRGGBB.
std::optional<uint32_t> ColourOf(std::string_view value)
{
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    if (!value.empty() && value.front() == '$')
        value.remove_prefix(1);
    // Fewer than six digits count as the low ones, so "$FF" is pure red.
    if (value.empty() || value.size() > 6)
        return std::nullopt;
    uint32_t bgr = 0;
    for (char c : value) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        bgr = bgr << 4 | static_cast<uint32_t>(digit);
    }
    // Swaps the outer bytes and keeps green: "$FF8000" becomes 0x0080FF. Six digits at most leave
    // nothing above bit 23 to mask.
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | bgr >> 16;
}

std::string WithoutCodesOnce(std::string_view row)
{
    std::string text;
    text.reserve(row.size());
    for (size_t i = 0; i < row.size();) {
        if (const auto code = CodeAt(row.substr(i))) {
            i += code->length;
            continue;
        }
        text += row[i++];
    }
    return text;
}

// The row's text without its codes, also those that only close up once an inner one is gone.
std::string WithoutCodes(std::string_view row)
{
    std::string text = WithoutCodesOnce(row);
    // Repeats until a pass removes nothing: "{y:{c:x}i}" becomes "{y:i}", then empty. Codes
    // removed here do not affect the style.
    for (std::string shorter; (shorter = WithoutCodesOnce(text)).size() < text.size();)
        text = std::move(shorter);
    return text;
}

}  // namespace

std::vector<StyledRow> ParseStyledRows(std::string_view text)
{
    std::vector<StyledRow> rows;
    RowStyle whole;  // from the codes for every row
    for (;;) {
        const size_t bar = text.find('|');
        std::string_view row = text.substr(0, bar);
        StyledRow styled;
        // Stops at the first thing that is not a code, so only leading codes style the row.
        while (const auto code = CodeAt(row)) {
            switch (code->kind) {
            case 'y': AddStyles(styled.style, code->value); break;
            case 'Y': AddStyles(whole, code->value); break;
            // The last code wins, and an unreadable value clears an earlier colour.
            case 'c': styled.style.colour = ColourOf(code->value); break;
            case 'C': whole.colour = ColourOf(code->value); break;
            default: break;  // hidden
            }
            row.remove_prefix(code->length);
        }
        styled.text = std::string(Trimmed(WithoutCodes(row)));
        rows.push_back(std::move(styled));
        // Tested after the push, so empty text gives one empty row and a trailing "|" adds one.
        if (bar == std::string_view::npos)
            break;
        text.remove_prefix(bar + 1);
    }
    for (StyledRow& row : rows) {
        // Flags only add up, while a row's own colour takes precedence over the line's.
        row.style.italic |= whole.italic;
        row.style.bold |= whole.bold;
        row.style.underline |= whole.underline;
        row.style.strikeout |= whole.strikeout;
        if (!row.style.colour)
            row.style.colour = whole.colour;
    }
    return rows;
}

}  // namespace cuemender
