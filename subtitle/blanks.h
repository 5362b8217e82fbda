// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spaces and tabs the subtitle readers skip around fields and text.

#include <cstddef>
#include <string_view>

namespace cuemender {

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// `s` without the blanks at either end.
inline std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Where the blanks from `pos` on end in `s`.
inline std::size_t SkipBlanks(std::string_view s, std::size_t pos)
{
    while (pos < s.size() && IsBlank(s[pos]))
        ++pos;
    return pos;
}

// Nothing but blanks, or nothing at all.
inline bool IsBlankLine(std::string_view s)
{
    return SkipBlanks(s, 0) == s.size();
}

}  // namespace cuemender
