// SPDX-License-Identifier: GPL-3.0-or-later
// The program under a Polish locale: what it adds speaks Polish, the window's original captions
// and messages read as they do in every language, and every translation keeps the fields its
// English text fills in.

#include "app/command_line.h"
#include "app/translations.h"
#include "common/translate.h"
#include "resync/suggest_reason.h"
#include "toolkit/edit.h"
#include "window_fixture.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const QLocale kPolish(QLocale::Polish, QLocale::Poland);

// The fields a text fills in: %1 ... %9 in any order, printf's conversions in their order.
QStringList Fields(const QString& text)
{
    static const QRegularExpression numbered(QStringLiteral("%[1-9]"));
    static const QRegularExpression printf(QStringLiteral("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]"));
    QStringList numberedFields, printfFields;
    for (const QRegularExpressionMatch& m : numbered.globalMatch(text))
        numberedFields << m.captured();
    numberedFields.sort();
    for (const QRegularExpressionMatch& m : printf.globalMatch(text))
        printfFields << m.captured();
    return numberedFields + QStringList{QStringLiteral("|")} + printfFields;
}

QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

}  // namespace

TEST(Filled, PutsEachArgumentWhereItsNumberIs)
{
    using cuemender::Filled;
    EXPECT_EQ(Filled("Line %1 is not in %2.", {"7", "a.sub"}), "Line 7 is not in a.sub.");
    EXPECT_EQ(Filled("%2: %1", {"first", "second"}), "second: first");  // a translation's own order
    EXPECT_EQ(Filled("%1 and %1", {"x"}), "x and x");
    EXPECT_EQ(Filled("%1", {"%2", "no"}), "%2");                                    // an argument is not read again
    EXPECT_EQ(Filled("100% of %1, %3", {"lines", "unused"}), "100% of lines, %3");  // no such argument
    EXPECT_EQ(Filled("ends with %", {}), "ends with %");
}

TEST(PolishTranslation, KeepsEveryFieldOfItsEnglishText)
{
    QFile file(QStringLiteral(CUEMENDER_TRANSLATIONS_DIR "/cuemender_pl.ts"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source;
    int translated = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation") {
            const bool unfinished = xml.attributes().value(QStringLiteral("type")) == QStringLiteral("unfinished");
            const QString translation = xml.readElementText();
            if (unfinished || translation.isEmpty())
                continue;  // shown in English until translated
            ++translated;
            EXPECT_EQ(Fields(translation), Fields(source)) << context.toStdString() << ": " << source.toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(translated, 100);
}

TEST(PolishTranslation, IsFoundForPolishOnlyAndLeavesWithItsObject)
{
    EXPECT_FALSE(Translations(QLocale(QLocale::English, QLocale::UnitedStates)).Found());
    EXPECT_FALSE(Translations(QLocale(QLocale::German, QLocale::Germany)).Found());
    const std::string english = cuemender::SuggestUnavailableReason({});
    {
        Translations polish(kPolish);
        ASSERT_TRUE(polish.Found());
        polish.Install();
        // Messages built by the pure code come through the installed hook.
        EXPECT_EQ(cuemender::SuggestUnavailableReason({}).rfind("Najpierw otwórz napisy (Ctrl+O) i film", 0), 0u);
    }
    EXPECT_EQ(cuemender::SuggestUnavailableReason({}), english);
    EXPECT_EQ(cuemender::translate("Suggest", "Open a subtitle (Ctrl+O) first."), "Open a subtitle (Ctrl+O) first.");
}

TEST(PolishTranslation, CommandLineHelpAndErrorsSpeakPolish)
{
    Translations polish(kPolish);
    polish.Install();
    const struct {
        QStringList arguments;
        int exitCode;
        const char* expected;
    } cases[] = {
        {{"cuemender", "--help"}, 0, "Dopasowuje czasy napisów MicroDVD do filmu"},
        {{"cuemender", "--help"}, 0, "Plik napisów do otwarcia (MicroDVD, SubRip,"},  // the help wraps it
        {{"cuemender", "--output"}, 2, "Więcej informacji: 'cuemender --help'."},
        {{"cuemender", "--suggest", "a.sub"}, 2, "--suggest wymaga pliku napisów i pliku filmu."},
        {{"cuemender", "--first", "x", "--last", "1:1", "a.sub", "--output", "b.sub"},
         2,
         "Punkt synchronizacji to LINE:FRAME, wiersz liczony od 1: 'x'"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        ASSERT_TRUE(line.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(*line.exitCode, c.exitCode);
        EXPECT_TRUE(line.message.contains(QString::fromUtf8(c.expected))) << line.message.toStdString();
    }
}

// A window made after the Polish translation was installed, as the program makes it.
class PolishWindow : public WindowTest {
protected:
    void SetUp() override
    {
        polish_.Install();
        WindowTest::SetUp();
    }

private:
    Translations polish_{kPolish};
};

TEST_F(PolishWindow, KeepsTheOriginalCaptionsAndSpeaksPolishInWhatItAdds)
{
    EXPECT_EQ(form->windowTitle().left(9), "Cuemender");
    EXPECT_EQ(form->FirstPoint->title(), "FirstPoint");
    EXPECT_EQ(form->LastPoint->title(), "LastPoint");
    EXPECT_EQ(form->SubtitleFile->title(), "SubtitleFile");
    EXPECT_EQ(form->VideoFile->title(), "VideoFile");
    EXPECT_EQ(form->FirstSubtitle->text(), "First Subtitle Line");
    EXPECT_EQ(form->LastSubtitle->text(), "Last Subtitle Line");
    EXPECT_EQ(form->FirstSubFrame->text(), "SubFileFrame");
    EXPECT_EQ(form->FirstWantFrame->text(), "WantedFrame");
    EXPECT_EQ(form->File1->title(), "&File");
    EXPECT_EQ(form->Help1->title(), "&Help");
    EXPECT_EQ(form->About1->text(), "&About");
    for (const char* item : {"Open S&ubtitle", "Open &Video", "&Save", "Save &as...", "&Exit"})
        EXPECT_TRUE(MenuTexts(form->File1).contains(QString::fromUtf8(item))) << item;

    // What the program adds around them.
    EXPECT_EQ(form->Edit1->title(), "&Edycja");
    EXPECT_EQ(form->View1->title(), "&Widok");
    EXPECT_EQ(form->Tools1->title(), "&Narzędzia");
    EXPECT_EQ(form->UndoConversion1->text(), "&Cofnij przeliczenie");
    EXPECT_EQ(form->SuggestSyncPoints1->text(), "Zaproponuj punkty synchronizacji");
    EXPECT_EQ(form->CharacterEncoding1->title(), "&Kodowanie znaków");
    EXPECT_TRUE(MenuTexts(form->View1).contains("Pokaż &dźwięk"));
    EXPECT_TRUE(MenuTexts(form->Help1).contains("&Klawiatura i sposób pracy..."));
}

TEST_F(PolishWindow, KeepsTheOriginalMessagesAndSpeaksPolishInItsOwn)
{
    // File > Open Subtitle: its dialog, made for every format read, speaks Polish; a file that cannot
    // be opened is told as in every language.
    OpenSubtitle((dir / "missing.sub").string());
    ASSERT_EQ(openShown.size(), 1u);
    EXPECT_EQ(openShown[0].Title, "Otwórz plik napisów");
    EXPECT_TRUE(openShown[0].Filter.startsWith("Pliki napisów|")) << openShown[0].Filter.toStdString();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Cannot open file ")) << errors[0].toStdString();

    // A file that holds no subtitle: the program's own warning, in Polish.
    OpenSubtitle(WriteFile("empty.sub", "\n"));
    Settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].endsWith("Plik jest pusty: nie ma w nim wierszy napisów.")) << messages[0].toStdString();
}
