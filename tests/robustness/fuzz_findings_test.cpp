// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs the fuzz targets (fuzz/) found, kept so that what they broke stays mended.
#include "robustness.h"

#include "toolkit/subtitle_view.h"

using FuzzFindings = RobustnessTest;

// A NUL byte in a frame field ended the message there: the box read "'1." instead of naming the
// field. The NUL is now written as \0 in the message.
TEST_F(FuzzFindings, ANulByteInAFrameFieldIsNamedInTheMessage)
{
    // Enough good lines after them that the file is still text, not one that is never converted.
    std::string good;
    for (int i = 0; i < 5; ++i)
        good += "{" + std::to_string(10 * i) + "}{" + std::to_string(10 * i + 5) + "}a good line\r\n";
    const std::string bytes = robustness::Bytes("{1\0}{2}x\r\n{$FF\0\0}{2}y\r\n") + good;
    OpenSubtitle(WriteFile("nul.sub", bytes));
    ConvertWithShift(10);
    OpenSubtitle(WriteFile("nul-end.sub", bytes.substr(10)));
    ConvertWithShift(10);
    EXPECT_EQ(errors, (std::vector<QString>{"'1\\0' is not a valid integer value.",
                                            "'$FF\\0\\0' is not a valid integer value."}));
    EXPECT_EQ(ReadFile((dir / "nul.sub").string()), bytes);  // no line changed
}

// A long line that is not a subtitle line was cut in the message after 80 bytes, in the middle
// of a UTF-8 character; the message was then no longer UTF-8 and the whole box showed one byte
// a character. It is now cut before the character.
TEST_F(FuzzFindings, ALongBrokenLineIsQuotedInWholeCharacters)
{
    std::string line = "{1}";
    for (int i = 0; i < 60; ++i)
        line += "\xc3\xa9";  // é
    OpenSubtitle(WriteFile("long.sub", line + "\r\n{10}{20}a good line\r\n"));
    ASSERT_TRUE(form->SubtitleEdit->Utf8());
    ConvertWithShift(10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'{1}" + QString(38, QChar(0xe9)) + "...' is not a valid MicroDVD subtitle line.");
}
