// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a MicroDVD line as a player shows it: rows split at "|", each with the style its
// control codes give. Works on the line's bytes; the codes are ASCII, so this holds for UTF-8 and
// for the one-byte encodings alike, and the rows' text is decoded afterwards.
//
// Codes are read at the start of the text and after every "|": {y:i} {y:b} {y:u} {y:s} (italic,
// bold, underlined, struck out; several letters may share one code) style their own row, {Y:...}
// every row of the line; {c:$BBGGRR} colours its row, {C:$BBGGRR} the whole line. Any other code
// of that shape ({f:...}, {s:...}, {P:...}, anywhere in a row) is hidden and has no effect.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cuemender {

struct RowStyle {
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool strikeout = false;
    std::optional<uint32_t> colour;  // 0xRRGGBB; none: the default colour

    bool operator==(const RowStyle&) const = default;
};

struct StyledRow {
    std::string text;  // bytes, codes removed, blanks at both ends trimmed
    RowStyle style;

    bool operator==(const StyledRow&) const = default;
};

// `text` is what follows the line's frame fields.
std::vector<StyledRow> ParseStyledRows(std::string_view text);

}  // namespace cuemender
