// SPDX-License-Identifier: GPL-3.0-or-later
// Rows too wide for the picture are broken into lines that fit.
#include "video/row_wrap.h"

#include <gtest/gtest.h>

namespace cuemender {
namespace {

TEST(WrapRow, BreaksAtSpacesAndWithinWordsOnlyWhenAWordIsTooWide)
{
    const auto width = [](const QString& s) { return 10 * static_cast<int>(s.size()); };  // 10 px a character
    struct Case {
        QString text;
        int maxWidth;
        QStringList lines;
    };
    const Case cases[] = {
        {"short", 100, {"short"}},
        {"one two three", 70, {"one two", "three"}},
        {"one two three", 130, {"one two three"}},
        {"  spaced   out  ", 100, {"spaced out"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"ab abcdefghij cd", 40, {"ab", "abcd", "efgh", "ij", "cd"}},
        {"wide", 5, {"w", "i", "d", "e"}},  // narrower than one character: one a line
        {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"),
         30,
         {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80")}},
        {"", 100, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapRow(c.text, c.maxWidth, width), c.lines) << c.text.toStdString() << " in " << c.maxWidth;
}

}  // namespace
}  // namespace cuemender
