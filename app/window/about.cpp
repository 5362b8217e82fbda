// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/about.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QStringList>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

#include <iterator>

// Null until the code that creates the window assigns it; the constructor below does not set it,
// so earlier use must check for null.
TAboutBox* AboutBox = nullptr;

namespace {

// The help page, one entry per line; continuation lines of an item are indented. The lines marked
// for translation are read in the user's language, the others as they are in every language.
constexpr const char* const HelpLines[] = {
    "About Box & Little Helper.",
    "I wrote this little program because the subtitles I",
    "download hardly ever match my copy of the movie, and I",
    "got tired of solving the same 2x2 system of equations",
    "by hand. Here you see the subtitle line next to the",
    "video frame while the computer does the sums.",
    QT_TRANSLATE_NOOP("AboutBox", "Ideas and problem reports: the Cuemender issue tracker."),
    "",
    "Using this (or ten simple steps to get those subs synk'ed):",
    "One: get a subtitle file and the movie it belongs to.",
    "Two: find out that they are out of sync.",
    "Three: make sure the subtitle is in MicroDVD form, with",
    "     lines like this one:",
    "     {23}{57}Hello there!|How are you?",
    "Four: start this program (done).",
    "Five: load the subtitle and the video from the File menu.",
    "Six: select a subtitle line near the start with UP/DOWN.",
    "Seven: move back and forward in the video with",
    "     LEFT/RIGHT to where that line should appear;",
    "     Ctrl+LEFT and Ctrl+RIGHT go to the beginning and",
    "     the end, Shift+LEFT and Shift+RIGHT jump by 1000",
    "     frames, or use the track bar.",
    "Eight: press ENTER to fix the first point, then choose",
    "     the second pair the same way: a line near the end",
    "     and its frame.",
    "Nine: press ENTER again to process the subtitle, or ESC",
    "     to return to the first point.",
    "Ten: save the subtitle from the File menu.",
    "",
    "Sumarizing :",
    "LEFT & RIGHT - select the position on the movie, one",
    "     frame at a time (Shift: 1000 frames, Ctrl: to the",
    "     start or the end).",
    "UP & DOWN - select the subtitle line that goes with the",
    "     video frame (PAGE UP & PAGE DOWN: 23 lines, HOME &",
    "     END: the first and the last line).",
    "ENTER & ESC - pick the point to edit, or process.",
    "SPACE BAR - play or stop the movie, with sound, so you",
    "     don't have to guess where people start talking.",
    "",
    "IMPORTANT NOTE!!",
    "This program has no tolerance for errors, so avoid:",
    "- video files with strange extensions: a file whose",
    "     extension was changed may not be recognised;",
    "- a last point placed before the first point, which",
    "     gives something weird.",
    "",
    "Once again :",
    "I take no responsibility for any damage this program",
    "may do to your files, your movies or your nerves.",
    "Every report is read, and functions get added or",
    "removed on request. Whether there is an update depends",
    "on how much this little program is used.",
    "",
    QT_TRANSLATE_NOOP("AboutBox", "Licence: GNU GPL version 3 or later (GPL-3.0-or-later)."),
};

// Adjacent string literals join when the comma between them is missing, which would merge two help
// lines without an error. The count would then be 54 and the build stops here. Adding or removing
// a line on purpose means changing this number too.
static_assert(std::size(HelpLines) == 55);

// Looks up every line, marked or not; a line without a translation comes back as it stands. The
// context has to match the one in the QT_TRANSLATE_NOOP marks, or the translated lines are not
// found.
QString helpText()
{
    QStringList lines;
    for (const char* line : HelpLines)
        lines << QCoreApplication::translate("AboutBox", line);
    // The separator goes between entries only: 55 entries give 54 line breaks, and an empty entry
    // shows as a blank line.
    return lines.join(u'\n');
}

// The classic 8-point dialog font, or the desktop's own sans-serif where it is missing.
QFont dialogFont()
{
    QFont font;
    // Families are tried in this order; the style hint below guides the choice when neither is
    // installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    // Set in pixels so that the size doesn't follow the screen's DPI: 8 points at 96 DPI are 8 *
    // 96 / 72 = 10.67, rounded to 11.
    font.setPixelSize(11);
    return font;
}

}  // namespace

// The help text is translated once, here, so the translators must be installed before the window
// is created; installing one later leaves the text unchanged.
TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("AboutBox!"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/about.png")));
    // Set on the dialog, the font also reaches the text box, its child.
    setFont(dialogFont());
    setFixedSize(Width, Height);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    // Must follow setReadOnly, which sets interaction flags of its own and would replace these.
    // Text can be selected for copying by mouse or keyboard, but not edited.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    // Breaks inside a word only when it is too long for a line; with the horizontal scroll bar
    // off, its end would otherwise be out of sight.
    RichEdit1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setPlainText(helpText());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
}
