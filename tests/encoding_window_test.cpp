// SPDX-License-Identifier: GPL-3.0-or-later
// Subtitle files in the code pages people use, in the window: the view and the captions show the
// right characters, the menu re-decodes, and no byte ever changes.
#include "window_fixture.h"

#include "dialogue_fixtures.h"
#include "common/error.h"
#include "subtitle/microdvd.h"
#include "subtitle/text_encoding.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

using SubtitleEncoding = WindowTest;

namespace {

QString Utf8(const std::string& s)
{
    return QString::fromStdString(s);
}

// Finds a menu item by the encoding name in its data, not by its visible text; the empty name is
// the item for automatic detection. When nothing matches, the failure is recorded and the first
// item is returned, so callers can use the result without a null check. This needs a menu with at
// least one item.
QAction* Choice(const TForm1& form, const QString& name)
{
    for (QAction* a : form.EncodingChoices->actions())
        if (a->data().toString() == name)
            return a;
    ADD_FAILURE() << "no encoding item " << name.toStdString();
    return form.EncodingChoices->actions().front();
}

// Every line of the view as shown.
std::vector<QString> Shown(const TForm1& form)
{
    std::vector<QString> lines;
    for (int32_t i = 0; i < form.SubtitleEdit->LineCount(); ++i)
        lines.push_back(form.SubtitleEdit->Decode(form.SubtitleEdit->LineText(i)));
    return lines;
}

// Splits with the program's own function, so line numbers match those of the view, but takes the
// characters from the UTF-8 original. A wrong decoding in the view therefore cannot also slip into
// the expected text.
std::vector<QString> Expected(const std::string& utf8)
{
    std::vector<QString> lines;
    for (const std::string& line : cuemender::SplitSubtitleText(utf8).lines)
        lines.push_back(Utf8(line));
    return lines;
}

}  // namespace

TEST_F(SubtitleEncoding, EachCodePageShowsInTheViewAndCaptionsAndSavesByteForByte)
{
    struct Case {
        const char* what;
        std::string utf8;      // the text as it must show
        std::string encoding;  // the file's code page (iconv name)
        std::string detected;
    };
    const std::string polish = dialogue::MicroDvd(dialogue::kPolish, "{1}{1}23.976");
    const std::string russian = dialogue::MicroDvd(dialogue::kRussian, "{1}{1}25");
    const std::string western = dialogue::MicroDvd(dialogue::kWestern);
    // The tool and the program spell the names differently, CP1250 against WINDOWS-1250, hence two
    // columns. The same Russian text appears in two code pages, so detection has to tell them
    // apart by the bytes alone.
    const Case cases[] = {
        {"Polish", polish, "CP1250", "WINDOWS-1250"},
        {"Russian", russian, "CP1251", "WINDOWS-1251"},
        {"Russian in KOI8-R", russian, "KOI8-R", "KOI8-R"},
        {"English with typographic quotes", western, "CP1252", "WINDOWS-1252"},
        {"Polish in UTF-8 with a byte-order mark", "\xef\xbb\xbf" + polish, "UTF-8", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        const std::string bytes = dialogue::Iconv(c.utf8, c.encoding);
        const std::string path = WriteFile("film.sub", bytes);
        OpenSubtitle(path);
        ASSERT_TRUE(errors.empty());
        EXPECT_EQ(form->SubtitleEdit->Encoding(), c.detected);
        EXPECT_EQ(Shown(*form), Expected(c.utf8));
        EXPECT_TRUE(Choice(*form, "")->isChecked());
        // Automatic detection stays the checked item, and its text also names the encoding that
        // was found.
        EXPECT_TRUE(Choice(*form, "")->text().contains(Utf8(cuemender::EncodingLabel(c.detected))));

        form->CurrentLine = 5;
        form->SelectSubtitleLine(5);
        EXPECT_EQ(form->FirstSubtitle->text(),
                  Utf8(cuemender::CaptionText(cuemender::SplitSubtitleText(c.utf8).lines[5])));
        // Grabbing the viewport makes it paint, so the drawing code runs on these characters too.
        // The picture itself is not compared.
        form->SubtitleEdit->viewport()->grab();

        form->Save1->trigger();
        EXPECT_TRUE(errors.empty());
        // Compared with the bytes iconv produced, so decoding for display must leave no trace in
        // the saved file.
        EXPECT_TRUE(ReadFile(path) == bytes);
    }
}

TEST_F(SubtitleEncoding, TheMenuReDecodesTheViewFieldsAndCaptionsUntilAnotherFileOpens)
{
    const std::string utf8 = dialogue::MicroDvd(dialogue::kPolish);
    const std::string bytes = dialogue::Iconv(utf8, "CP1250");
    const std::string path = WriteFile("pl.sub", bytes);
    OpenSubtitle(path);
    // A separate codec gives the expected misreading of the Polish bytes. For example, ł is 0xB3
    // in Windows-1250, and the same byte reads as the Cyrillic і in Windows-1251.
    const cuemender::TextCodec cyrillic("WINDOWS-1251");
    auto asCyrillic = [&](const std::string& b) { return QString::fromStdU16String(cyrillic.Decode(b)); };
    const std::string line3 = form->SubtitleEdit->LineText(3);

    // The first point is stored at line 3, the last point active at line 4.
    form->CurrentLine = 3;
    form->SelectSubtitleLine(3);
    form->AcceptFirstPoint();
    form->CurrentLine = 4;
    form->SelectSubtitleLine(4);
    const std::string line4 = form->SubtitleEdit->LineText(4);

    Choice(*form, "WINDOWS-1251")->trigger();
    EXPECT_TRUE(Choice(*form, "WINDOWS-1251")->isChecked());
    EXPECT_EQ(form->SubtitleEdit->Encoding(), "WINDOWS-1251");
    EXPECT_EQ(form->SubtitleEdit->Decode(line3), asCyrillic(line3));
    EXPECT_EQ(form->LastSubtitle->text(), asCyrillic(cuemender::CaptionText(line4)));
    EXPECT_EQ(form->FirstSubtitle->text(), asCyrillic(cuemender::CaptionText(line3)));
    // Frame numbers are plain ASCII digits, the same in both code pages, so re-decoding must leave
    // this field as it was.
    EXPECT_EQ(form->LastSubFrame->text(), Utf8(cuemender::SubFrameText(line4)));

    // Going back to automatic has to bring back the detected Windows-1250, which shows that the
    // manual choice did not replace the file's bytes or lose the detection.
    Choice(*form, "")->trigger();
    EXPECT_EQ(form->SubtitleEdit->Encoding(), "WINDOWS-1250");
    EXPECT_EQ(Shown(*form), Expected(utf8));
    EXPECT_EQ(form->LastSubtitle->text(), Utf8(cuemender::CaptionText(cuemender::SplitSubtitleText(utf8).lines[4])));

    // Saved on purpose while the wrong encoding is chosen: the choice affects only what is shown,
    // so the file must come out unchanged.
    Choice(*form, "WINDOWS-1251")->trigger();
    form->Save1->trigger();
    EXPECT_TRUE(ReadFile(path) == bytes);
    OpenSubtitle(WriteFile("ru.sub", dialogue::Iconv(dialogue::MicroDvd(dialogue::kRussian), "KOI8-R")));
    // Windows-1251 was still chosen by hand when this file was opened. If that choice carried
    // over, the KOI8-R text would be shown in the wrong letters.
    EXPECT_TRUE(Choice(*form, "")->isChecked());
    EXPECT_EQ(form->SubtitleEdit->Encoding(), "KOI8-R");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SubtitleEncoding, BytesThatDoNotDecodeStillShowOneMarkEachAndSaveAsTheyWere)
{
    // Western text with bytes Windows-1252 leaves undefined (0x81, 0x8D), shown in it and in UTF-8.
    const std::string bytes =
        dialogue::Iconv(dialogue::MicroDvd(dialogue::kWestern), "CP1252") + "{9000}{9050}Odd \x81 and \x8d.\r\n";
    const std::string path = WriteFile("odd.sub", bytes);
    OpenSubtitle(path);
    const int32_t last = form->SubtitleEdit->LineCount() - 1;
    // The same bytes are read three ways: as detected, as UTF-8, where the lone high bytes of the
    // typographic quotes are invalid, and as Windows-1250, which defines 0x8D but not 0x81.
    for (const char* encoding : {"", "UTF-8", "WINDOWS-1250"}) {
        SCOPED_TRACE(encoding);
        Choice(*form, encoding)->trigger();
        for (int32_t i : {0, 3, last}) {
            const std::string& line = form->SubtitleEdit->LineText(i);
            const QString shown = form->SubtitleEdit->Decode(line);
            // Decoding and encoding again must give back the exact bytes. One common replacement
            // character for all bad bytes would not do, since 0x81 and 0x8D could no longer be
            // told apart.
            EXPECT_EQ(form->SubtitleEdit->Encode(shown), line);
        }
        form->CurrentLine = last;
        form->SelectSubtitleLine(last);
        // The size counts UTF-16 units, so each odd byte must take exactly one: four for "Odd ",
        // one mark, five for " and ", one mark and the period make 12.
        EXPECT_EQ(form->FirstSubtitle->text().size(), 12);  // "Odd ? and ?."
        form->SubtitleEdit->viewport()->grab();
    }
    form->Save1->trigger();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(ReadFile(path) == bytes);
}

TEST_F(SubtitleEncoding, ConversionMessagesQuoteTheLineAsShown)
{
    // This line has a start frame but no second frame in braces, so it cannot be read as MicroDVD.
    // It stands after 32 good lines, and the conversion has to fail as a whole because of it.
    const std::string broken = "{5000}Без второго кадра, как ни странно";
    const std::string bytes = dialogue::Iconv(dialogue::MicroDvd(dialogue::kRussian) + broken + "\r\n", "CP1251");
    OpenSubtitle(WriteFile("ru.sub", bytes));
    form->FirstWantFrame->setText("10");
    form->LastWantFrame->setText("20");
    form->FirstSubFrame->setText("100");
    struct Case {
        const char* subFrame;
        std::string message;
    };
    // The first case fails on the field, before the subtitle lines matter. With 200 all four
    // fields are valid numbers, so the broken line is what gets reported.
    const Case cases[] = {
        {"Кадр", "'Кадр' is not a valid integer value"},
        {"200", "'" + broken + "' is not a valid MicroDVD subtitle line"},
    };
    for (const Case& c : cases) {
        form->LastSubFrame->setText(QString::fromUtf8(c.subFrame));
        try {
            // Called directly and not through the menu, so the exception arrives here instead of
            // in the error box. Returning without one counts as a failure.
            form->ConvertSubtitle();
            ADD_FAILURE() << c.message;
        } catch (const cuemender::Error& e) {
            const std::string message = e.what();  // a field's sentence is followed by what to do
            // Cuts the text before the first period that ends a row. If there is none, find gives
            // npos and substr keeps the whole message, so one comparison fits both cases.
            EXPECT_EQ(message.substr(0, message.find(".\n")), c.message);
        }
    }
    form->Save1->trigger();
    // Two failed conversions followed by a save must leave the file exactly as it was opened.
    EXPECT_TRUE(ReadFile((dir / "ru.sub").string()) == bytes);
}
