// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "app/features/save_defaults.h"
#include "subtitle/subtitle_format.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QLabel>

using SubtitleDocument = WindowTest;

namespace {
// "Line 0", "Line 1", ... ten frames apart.
const LineLayout kTenFrames{.step = 10, .length = 5, .text = "Line "};
}  // namespace

TEST_F(SubtitleDocument, OpenMakesLineZeroCurrentAndFillsTheFirstPoint)
{
    const std::string path = WriteFile("a.sub", "{100}{250}Hello\n{300}{400}{y:i}World\n");
    OpenSubtitle(path);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(openShown.size(), 1u);
    // Every subtitle file read first, the other file types after it in their places.
    EXPECT_EQ(openShown[0].FilterIndex, 1);
    EXPECT_EQ(openShown[0].Title, "Open Subtitle File");
    // The window puts a combined entry in front of the filter stored in the dialog. FilterIndex
    // counts from 1, so the value 1 above picks that entry.
    EXPECT_EQ(openShown[0].Filter,
              "Subtitle Files|*.sub;*.vtt;*.ass;*.ssa;*.srt;*.txt;*.mpl|" + form->OpenDialog1.Filter);
    EXPECT_EQ(form->SubtitleFileName, QString::fromStdString(path));
    EXPECT_EQ(form->SubtitleEdit->LineCount(), 2);
    EXPECT_EQ(form->CurrentLine, 0);
    EXPECT_EQ(form->SubtitleEdit->SelStart(), 0);
    // "{100}{250}Hello" is 5 + 5 + 5 characters; the line end is not selected.
    EXPECT_EQ(form->SubtitleEdit->SelLength(), 15);
    EXPECT_EQ(form->FirstSubFrame->text(), "100");
    EXPECT_EQ(form->FirstSubtitle->text(), "Hello");
    EXPECT_EQ(form->LastSubFrame->text(), "SubFileFrame");  // the inactive point is left alone
}

TEST_F(SubtitleDocument, CancelledOpenKeepsTheDocumentAndReturnsToLineZero)
{
    OpenSubtitle(WriteFile("a.sub", NumberedLines(100, kTenFrames)));
    // These tests set CurrentLine and pass the same index to SelectSubtitleLine, which brings the
    // selection and the labels of the point into step with it.
    form->CurrentLine = 57;
    form->SelectSubtitleLine(57);
    EXPECT_EQ(form->FirstSubtitle->text(), "Line 57");
    // An empty answer stands for a dialog closed without choosing a file.
    openAnswers.push_back(std::nullopt);
    form->OpenSubtitle1->trigger();
    EXPECT_EQ(form->SubtitleEdit->LineCount(), 100);
    EXPECT_EQ(form->CurrentLine, 0);
    EXPECT_EQ(form->FirstSubFrame->text(), "0");
    EXPECT_EQ(form->FirstSubtitle->text(), "Line 0");
}

TEST_F(SubtitleDocument, FailedOpenKeepsTheDocumentSoSaveCannotEmptyTheFile)
{
    const std::string path = WriteFile("a.sub", NumberedLines(10, kTenFrames));
    const std::string original = ReadFile(path);
    OpenSubtitle(path);
    form->CurrentLine = 5;
    const std::string missing = (dir / "missing.sub").string();
    OpenSubtitle(missing);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QString::fromStdString("Cannot open file " + missing + ".\nNo such file or directory."));
    EXPECT_EQ(form->SubtitleEdit->LineCount(), 10);
    EXPECT_EQ(form->SubtitleFileName, QString::fromStdString(path));
    EXPECT_EQ(form->CurrentLine, 5);
    // Save writes the view's lines to SubtitleFileName. Had the failed open emptied the view, this
    // would overwrite the old file with nothing.
    form->Save1->trigger();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ReadFile(path), original);
}

TEST_F(SubtitleDocument, SelectClampsAndHighlightsTheLineAtTheIndexItself)
{
    // Lines 1 and 3 are equal: the later one must be highlighted, not the first match.
    OpenSubtitle(WriteFile("a.sub", "{1}{2}a\r\n{5}{6}same\r\n{3}{4}b\r\n{5}{6}same\r\n"));
    struct Case {
        int32_t index, current;
        int64_t selStart, selLength;
    };
    const Case cases[] = {
        {3, 3, 27, 10},   // the later of two equal lines
        {-1, 0, 0, 7},    // below the first line
        {99, 3, 27, 10},  // beyond the last line
        {1, 1, 8, 10},
    };
    for (const auto& c : cases) {
        form->CurrentLine = c.index;
        form->SelectSubtitleLine(c.index);
        // An index outside the text is corrected in CurrentLine itself, -1 to 0 and 99 to 3, so
        // later code finds a line that exists.
        EXPECT_EQ(form->CurrentLine, c.current) << c.index;
        EXPECT_EQ(form->SubtitleEdit->SelStart(), c.selStart) << c.index;
        EXPECT_EQ(form->SubtitleEdit->SelLength(), c.selLength) << c.index;
    }
}

TEST_F(SubtitleDocument, SelectionFarBeyondTheFirstMillionBytes)
{
    OpenSubtitle(WriteFile("big.sub", NumberedLines(100000, kTenFrames)));
    const int32_t last = form->SubtitleEdit->LineCount() - 1;
    form->CurrentLine = last;
    form->SelectSubtitleLine(last);
    EXPECT_EQ(form->SubtitleEdit->SelStart(), form->SubtitleEdit->LineStart(last));
    EXPECT_GT(form->SubtitleEdit->SelStart(), 1000000);
    EXPECT_EQ(form->FirstSubFrame->text(), "999990");
    EXPECT_EQ(form->FirstSubtitle->text(), "Line 99999");
}

TEST_F(SubtitleDocument, EmptyViewClamping)
{
    // An index past the end becomes the line count minus one, which is -1 when there are no lines;
    // a negative index becomes 0, and 0 stays. Code that reads CurrentLine must therefore expect
    // -1 with an empty view.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {-5, 0}, {1, -1}, {23, -1}};
    for (auto [index, current] : cases) {
        form->CurrentLine = index;
        form->SelectSubtitleLine(index);
        EXPECT_EQ(form->CurrentLine, current) << index;
        EXPECT_EQ(form->FirstSubFrame->text(), "");
    }
}

TEST_F(SubtitleDocument, TheChainStopsWhenTheSubFrameTextIsUnchanged)
{
    OpenSubtitle(WriteFile("a.sub", "{100}{250}Hello\r\nHello there\r\n{100}{9}Same start\r\n"));
    form->CurrentLine = 1;
    form->SelectSubtitleLine(1);
    EXPECT_EQ(form->FirstSubFrame->text(), "");
    EXPECT_EQ(form->FirstSubtitle->text(), "Hello there");
    form->CurrentLine = 0;
    form->SelectSubtitleLine(0);
    form->FirstSubtitle->setText("marker");
    form->CurrentLine = 2;
    form->SelectSubtitleLine(2);  // start text «100» again: no change event, caption kept
    EXPECT_EQ(form->FirstSubtitle->text(), "marker");
}

TEST_F(SubtitleDocument, CaptionsShowFileTextAsPlainText)
{
    OpenSubtitle(WriteFile("a.sub", "{1}{2}<b>not bold</b> &amp;\r\n"));
    // QLabel by default guesses whether its text is rich text, and would then hide the tags and
    // turn &amp; into an ampersand.
    EXPECT_EQ(form->FirstSubtitle->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->FirstSubtitle->text(), "<b>not bold</b> &amp;");
}

TEST_F(SubtitleDocument, SaveAndSaveAsWriteCrLfAndKeepEveryOtherByte)
{
    // A lone \xe9 makes the whole text invalid as UTF-8, so it is displayed as Windows-1252. That
    // choice must affect the display only: the \xc3\xa9 pairs in the second line have to reach the
    // file unchanged.
    const std::string original = "{1}{2}caf\xe9 \x80\xff\n{3}{4}\xc3\xa9t\xc3\xa9";  // not valid UTF-8 as a whole
    const std::string path = WriteFile("a.sub", original);
    OpenSubtitle(path);
    EXPECT_EQ(form->FirstSubtitle->text(), QStringLiteral("caf\u00e9 \u20ac\u00ff"));  // as Windows-1252

    const std::string copy = (dir / "copy.sub").string();
    // Answers are queued before the action is triggered, because the dialog takes its answer while
    // the action runs.
    saveAnswers.push_back(QString::fromStdString(copy));
    form->Saveas1->trigger();
    form->Save1->trigger();
    ASSERT_TRUE(errors.empty());
    // The LF between the lines becomes CR LF, but the missing line end after the last line is not
    // added.
    const std::string expected = "{1}{2}caf\xe9 \x80\xff\r\n{3}{4}\xc3\xa9t\xc3\xa9";
    EXPECT_EQ(ReadFile(copy), expected);
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(form->SubtitleFileName, QString::fromStdString(path));  // Save as does not change it
}

TEST_F(SubtitleDocument, SaveErrorsNameTheFile)
{
    // Save as before anything was loaded is greyed: it would write an empty file.
    form->Saveas1->trigger();
    EXPECT_TRUE(saveShown.empty());
    EXPECT_TRUE(errors.empty());

    OpenSubtitle(WriteFile("a.sub", "{1}{2}a\r\n"));
    const std::string intoMissingFolder = (dir / "nowhere" / "x.sub").string();
    saveAnswers.push_back(QString::fromStdString(intoMissingFolder));
    form->Saveas1->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              QString::fromStdString("Cannot create file " + intoMissingFolder + ".\nNo such file or directory."));
}

TEST_F(SubtitleDocument, AFileOfTimesShowsALineACueAndSavesAsEveryFileType)
{
    // MPL2 named .txt: the content decides. 25 frames a second without a video.
    const std::string bytes = "[10][25]Hello\r\n[30][][Music]\r\n";
    const std::string path = WriteFile("film.txt", bytes);
    OpenSubtitle(path);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    ASSERT_EQ(form->SubtitleEdit->LineCount(), 2);
    // MPL2 counts tenths of a second, so [30] is 3 s, or frame 75. The empty end is filled in for
    // display as 5 s later: 75 + 125 = 200.
    EXPECT_EQ(form->SubtitleEdit->LineText(1), "{75}{200}[Music]");
    EXPECT_NE(form->windowTitle().indexOf(QStringLiteral("MPL2, 25 fps assumed")), -1);
    // Saving an unchanged file must give back the empty end as it was, not the 200 worked out for
    // the view.
    form->Save1->trigger();
    EXPECT_EQ(ReadFile(path), bytes);

    // Every file type of Save As writes its format, whatever the name; the file itself stays.
    for (int type = 1; type <= 8; ++type) {
        if (type == 3)
            continue;  // "All"
        SCOPED_TRACE(type);
        // Each copy is named .txt, so the format written can come only from the chosen file type.
        const std::string copy = (dir / ("copy" + std::to_string(type) + ".txt")).string();
        saveAnswers.push_back(QString::fromStdString(copy));
        // Goes with the path queued just before it: one Save As takes both answers.
        saveFilterAnswers.push_back(type);
        form->Saveas1->trigger();
        ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
        EXPECT_EQ(cuemender::DetectSubtitleFormat(ReadFile(copy)), cuemender::SaveAsFileType(type));
    }
    // The copies in other formats must not change the opened file or the lines in the view.
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(form->SubtitleEdit->LineCount(), 2);
}
