// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "common/error.h"
#include "toolkit/error_display.h"

// Checks how an error's message becomes the text in the error box, and that the window goes on
// working afterwards. A period is added only when the last character has a code above that of the
// period, 0x2E: a slash (0x2F) gets one, a comma (0x2C) does not, and an empty message stays
// empty. The window tests then read the errors list to see what the box was given.
TEST(ErrorBoxText, AppendsAPeriodOnlyAfterCharactersAboveIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"'WantedFrame' is not a valid integer value", "'WantedFrame' is not a valid integer value."},
        {"Cannot create file ", "Cannot create file "},
        {"Failed to Save Stream", "Failed to Save Stream."},
        {"Ends in a digit 5", "Ends in a digit 5."},
        {"Ends in a period.", "Ends in a period."},
        {"Ends in a quote'", "Ends in a quote'"},
        {"Bang!", "Bang!"},
        {"(paren)", "(paren)"},
        {"comma,", "comma,"},
        {"slash/", "slash/."},
        {"", ""},
    };
    for (auto [message, shown] : cases)
        EXPECT_EQ(toolkit::ErrorBoxText(message), shown) << message;
}

using ErrorDisplay = WindowTest;

TEST_F(ErrorDisplay, AnErrorInAMenuCommandReachesTheBoxAndTheProgramGoesOn)
{
    OpenSubtitle(WriteFile("a.sub", "{1}{2}a\r\n"));
    saveAnswers.push_back(QString());
    form->Saveas1->trigger();  // the empty name cannot be created
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot create file ");
    // The same command is run again to show that the first error left the window able to take
    // commands.
    saveAnswers.push_back(QString());
    form->Saveas1->trigger();
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ErrorDisplay, BytesThatAreNotUtf8AreShownOneByteACharacter)
{
    // 0xE9 followed by a plain t is not valid UTF-8, so each byte is shown as the character with
    // that code, é.
    toolkit::Guard([] { throw cuemender::Error("'\xe9t\xe9' is not a valid integer value"); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QString::fromUtf8("'été' is not a valid integer value."));
}
