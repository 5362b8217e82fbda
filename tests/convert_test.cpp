// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "common/error.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QGroupBox>
#include <QLabel>

using Convert = WindowTest;

namespace {

// Conversions are run through the window's form: a subtitle is opened into the view, the four
// point fields are filled as text, ConvertSubtitle reads them and rewrites the lines, and the view
// is read back. The fields take the two wanted frames first and then the two subtitle frames,
// unparsed, so that bad text meets the same reading as a user's typing.
void SetFields(TForm1& form, const char* w1, const char* w2, const char* s1, const char* s2)
{
    form.FirstWantFrame->setText(w1);
    form.LastWantFrame->setText(w2);
    form.FirstSubFrame->setText(s1);
    form.LastSubFrame->setText(s2);
}

std::vector<std::string> ViewLines(const TForm1& form)
{
    return form.SubtitleEdit->Document().lines;
}

}  // namespace

TEST_F(Convert, WorkedExampleLineByLine)
{
    OpenSubtitle(WriteFile("a.sub",
                           "{0}{10}Intro\r\n{1000}{1050}Hello\r\n{2000}{2100}{y:i}Italic\r\n"
                           "{50000}{50075}Middle\r\n{100000}{100075}Bye\r\n"));
    SetFields(*form, "1200", "96000", "1000", "100000");
    form->ConvertSubtitle();
    // Fractions are cut off, not rounded. The slope is 94800/99000, about 0.9576, so 1050 maps to
    // 1247.88 and is written 1247. A value computed a hair under a whole number ends one lower:
    // 1000 comes out as 1199.
    EXPECT_EQ(ViewLines(*form),
              (std::vector<std::string>{"{242}{251}Intro", "{1199}{1247}Hello", "{2157}{2253}{y:i}Italic",
                                        "{48121}{48192}Middle", "{95999}{96071}Bye"}));
}

TEST_F(Convert, FieldTextsInEveryNumberFormAndPlainOutput)
{
    // $3E8 is hexadecimal for 1000. Blanks, signs and hexadecimal are accepted on reading, but the
    // output is plain decimal.
    OpenSubtitle(WriteFile("a.sub", "{ 1000}{+1050}Hi\r\n{$3E8}{1050}Hi\r\n\r\nx{5}{6}y\r\n"));
    SetFields(*form, " 0", "$1", "0x0", "+1");  // K = 1, N = 0
    form->ConvertSubtitle();
    // The empty line stays; the prefix before the first "{" is dropped.
    EXPECT_EQ(ViewLines(*form), (std::vector<std::string>{"{1000}{1050}Hi", "{1000}{1050}Hi", "", "{5}{6}y"}));
}

TEST_F(Convert, FailuresNameTheFirstBadTextAndChangeNoLine)
{
    const std::string text = "{10}{20}a\r\n{30}{40}b\r\n{12a}{20}x\r\n{50}{60}c\r\n{70}{80}d\r\n";
    const std::string path = WriteFile("a.sub", text);
    struct Case {
        const char *w1, *w2, *s1, *s2, *message;
    };
    // The fields are read in the order w1, w2, s1, s2, so "x" is named before "y". Equal subtitle
    // frames fail in two ways: 10 over 0 is a division by zero, while 0 over 0 is an invalid
    // operation. The last case has a good map and fails at the third line, after two lines that
    // convert well.
    const Case cases[] = {
        {"WantedFrame", "WantedFrame", "10", "70", "'WantedFrame' is not a valid integer value"},
        {"1", "x", "y", "70", "'x' is not a valid integer value"},
        {"1", "2", "SubFileFrame", "z", "'SubFileFrame' is not a valid integer value"},
        {"10", "20", "5", "5", "Floating point division by zero"},
        {"10", "10", "5", "5", "Invalid floating point operation"},
        {"500", "500", "5", "50", "Floating point division by zero"},
        {"0", "0", "5", "50", "Invalid floating point operation"},
        {"10", "80", "10", "70", "'12a' is not a valid integer value"},
    };
    OpenSubtitle(path);
    const auto before = ViewLines(*form);
    for (const auto& c : cases) {
        SetFields(*form, c.w1, c.w2, c.s1, c.s2);
        try {
            form->ConvertSubtitle();
            ADD_FAILURE() << c.message;
        } catch (const cuemender::Error& e) {
            // The sentence first; for a point's field or points that define no map, a line on
            // what to do follows it.
            const std::string message = e.what();
            // Without a ".\n" find gives npos, and substr then returns the whole message.
            EXPECT_EQ(message.substr(0, message.find(".\n")), c.message);
            EXPECT_EQ(message.find('\n') != std::string::npos,
                      std::string(c.message) != "'12a' is not a valid integer value")
                << message;
        }
        EXPECT_EQ(ViewLines(*form), before) << c.message;
    }
}

TEST_F(Convert, EmptyViewStillReadsTheFields)
{
    SetFields(*form, "1", "2", "WantedFrame", "4");
    // There is no line to convert, yet the bad field is still refused.
    EXPECT_THROW(form->ConvertSubtitle(), cuemender::Error);
    SetFields(*form, "1", "2", "3", "4");
    EXPECT_NO_THROW(form->ConvertSubtitle());
}

TEST_F(Convert, AfterARunTheActivePointShowsTheCurrentLineAsRewritten)
{
    OpenSubtitle(WriteFile("a.sub", "{1050}{1100}a\r\n{2000}{2100}b\r\n"));
    // The last point active, as when the conversion is confirmed.
    form->SwitchPoint();
    form->CurrentLine = 1;
    form->SelectSubtitleLine(1);
    SetFields(*form, "1100", "2100", "1000", "2000");
    form->ConvertSubtitle();
    EXPECT_EQ(ViewLines(*form), (std::vector<std::string>{"{1150}{1200}a", "{2100}{2200}b"}));
    EXPECT_EQ(form->CurrentLine, 1);
    // The map adds 100, so the field follows the line from 2000 to 2100 and does not keep the text
    // typed before the run.
    EXPECT_EQ(form->LastSubFrame->text(), "2100");
    EXPECT_EQ(form->LastSubtitle->text(), "b");
    EXPECT_EQ(form->SubtitleEdit->SelLength(), 0);
}
