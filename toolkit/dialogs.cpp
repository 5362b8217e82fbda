// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <vector>

namespace toolkit {

namespace {

// Answers the program's dialogs either from an installed script or from Qt. Each entry point looks
// at g_script first and, when the callback it needs is set, returns that answer without building a
// widget; otherwise it builds a Qt dialog, runs it modally and translates the outcome. The pointer
// is not owned, so the script must stay alive until it is replaced or removed, and there is no
// lock around it.
DialogScript* g_script = nullptr;

void CentreOnScreen(QWidget* w)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // A box that was never shown has no final size yet, so it is laid out before its width and
    // height are used for centring.
    w->adjustSize();
    QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// A scripted or real answer: the chosen name is kept in the dialog.
bool Answered(const std::optional<QString>& chosen, QString& fileName)
{
    // On a cancel the old name stays, and the next Execute offers it again.
    if (chosen)
        fileName = *chosen;
    return chosen.has_value();
}

// The file offered, or without one the folder to start in.
void Offer(QFileDialog& dialog, const QString& fileName, const QString& folder)
{
    // A name with a "/" brings its own folder, which wins over `folder`.
    if (!folder.isEmpty() && !fileName.contains(u'/'))
        dialog.setDirectory(folder);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
}

std::optional<QString> Run(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QStringList QtNameFilters(const QString& filter)
{
    QStringList parts = filter.split(u'|');
    QStringList result;
    // Names and patterns alternate: "Text|*.srt;*.sub|All|*.*" becomes "Text (*.srt *.sub)" and
    // "All (*)". A last name without patterns is dropped, and an empty list gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p == u"*.*")
                p = u"*"_qs;  // every file, with or without an extension
        result << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
    }
    return result;
}

bool OpenDialog::Execute(QWidget* parent)
{
    if (g_script != nullptr && g_script->open)
        return Answered(g_script->open(*this), FileName);
    QFileDialog dialog(parent, Title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters = QtNameFilters(Filter);
    dialog.setNameFilters(filters);
    // An index out of range leaves the choice of the first filter to Qt.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    Offer(dialog, FileName, Folder);
    return Answered(Run(dialog), FileName);
}

QString WithDefaultExtension(const QString& name, const QString& ext)
{
    if (ext.isEmpty() || name.isEmpty() || name.endsWith(u'/'))
        return name;
    // Only the part after the last "/" counts, so a dot in a folder name is no extension:
    // "/v1.2/movie" with "sub" becomes "/v1.2/movie.sub".
    const QString fileName = name.mid(name.lastIndexOf(u'/') + 1);
    // A leading dot names a hidden file, not an extension.
    if (fileName.lastIndexOf(u'.') > 0)
        return name;
    return name + u'.' + ext;
}

namespace {

// The extension of a file type given as one "*.ext" (1-based in a classic filter list), else
// `otherwise`.
QString FilterExtension(const QString& filter, int index, const QString& otherwise)
{
    const QStringList parts = filter.split(u'|');
    // The patterns of type n sit at 2(n - 1) + 1, so type 2 is parts[3]. Index 0, meaning no type,
    // falls back to `otherwise`.
    const qsizetype at = 2 * static_cast<qsizetype>(index - 1) + 1;
    if (index < 1 || at >= parts.size())
        return otherwise;
    const QString& patterns = parts[at];
    // Matches a single plain extension: "*.srt" gives "srt", while "*.srt;*.sub" and "*.*" do not
    // match and leave the default.
    static const QRegularExpression one(QStringLiteral("^\\*\\.(\\w+)$"));
    const QRegularExpressionMatch match = one.match(patterns);
    return match.hasMatch() ? match.captured(1) : otherwise;
}

}  // namespace

bool SaveDialog::Execute(QWidget* parent)
{
    // Reset first, so a cancelled dialog does not keep the type of an earlier run.
    ChosenFilter = 0;
    if (g_script != nullptr && g_script->save) {
        const std::optional<QString> chosen = g_script->save(*this);
        if (chosen)
            ChosenFilter = g_script->saveFilter ? g_script->saveFilter(*this) : FilterIndex;
        return Answered(chosen, FileName);
    }
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = Filter.isEmpty() ? QStringList() : QtNameFilters(Filter);
    // Stays 0 when there is no filter or FilterIndex is out of range, which makes FilterExtension
    // return DefaultExt.
    int shown = 0;
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
            dialog.selectNameFilter(filters[FilterIndex - 1]);
            shown = FilterIndex;
        }
    }
    // The dialog adds the extension itself, so that it asks before replacing the file so named;
    // the extension follows the file type chosen.
    QString extension = FilterExtension(Filter, shown, DefaultExt);
    dialog.setDefaultSuffix(extension);
    // Follows later changes of the type; the starting one was handled above. The captured locals
    // live until Execute returns, longer than the dialog. An unknown name gives -1 + 1 = 0 and so
    // DefaultExt.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& name) {
        extension = FilterExtension(Filter, static_cast<int>(filters.indexOf(name)) + 1, DefaultExt);
        dialog.setDefaultSuffix(extension);
    });
    Offer(dialog, FileName, Folder);
    std::optional<QString> chosen = Run(dialog);
    if (chosen) {
        // Changes nothing when the dialog already added the extension; a name that came back
        // without one gets it here.
        chosen = WithDefaultExtension(*chosen, extension);
        ChosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    }
    return Answered(chosen, FileName);
}

Answer AskYesNo(const QString& caption, const QString& text)
{
    return AskYesNo(caption, text, QString());
}

namespace {

Answer Ask(const QString& caption, const QString& text, const QString& details, Answer byDefault)
{
    if (g_script != nullptr && g_script->confirm) {
        // Details and default are reported before the answer is asked for, so a script can take
        // them into account in `confirm`.
        if (!details.isEmpty() && g_script->confirmDetails)
            g_script->confirmDetails(details);
        if (g_script->confirmDefault)
            g_script->confirmDefault(byDefault);
        return g_script->confirm(caption, text);
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setInformativeText(details);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(byDefault == Answer::Yes ? yes : no);
    // Qt reports ESC and closing the box as a click on the escape button, so both come back as No.
    box.setEscapeButton(no);
    CentreOnScreen(&box);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    return box.clickedButton() == no ? Answer::No : Answer::Closed;
}

}  // namespace

Answer AskYesNo(const QString& caption, const QString& text, const QString& details)
{
    return Ask(caption, text, details, Answer::Yes);
}

Answer AskYesNoDefaultNo(const QString& caption, const QString& text, const QString& details)
{
    return Ask(caption, text, details, Answer::No);
}

int AskChoice(const QString& caption, const QString& text, const QString& details, const QStringList& buttons,
              int byDefault, int escape)
{
    // Any installed script keeps the real box away here, even one without `choose`.
    if (g_script != nullptr)
        return g_script->choose ? g_script->choose(caption, text, buttons) : escape;
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setInformativeText(details);
    // Holds the buttons in the order of `buttons`, so the position of the clicked one is the index
    // to return. A `byDefault` or `escape` out of range, such as -1, sets no such button.
    std::vector<QPushButton*> pushButtons;
    for (const QString& label : buttons)
        pushButtons.push_back(box.addButton(label, QMessageBox::ActionRole));
    if (byDefault >= 0 && byDefault < static_cast<int>(pushButtons.size()))
        box.setDefaultButton(pushButtons[static_cast<size_t>(byDefault)]);
    if (escape >= 0 && escape < static_cast<int>(pushButtons.size()))
        box.setEscapeButton(pushButtons[static_cast<size_t>(escape)]);
    box.setWindowModality(Qt::ApplicationModal);
    CentreOnScreen(&box);
    box.exec();
    for (size_t i = 0; i < pushButtons.size(); ++i)
        if (box.clickedButton() == pushButtons[i])
            return static_cast<int>(i);
    return escape;
}

void ShowErrorBox(const QString& caption, const QString& text)
{
    // Unlike in AskChoice, a script that leaves this callback unset still gets the real box, which
    // blocks until it is closed.
    if (g_script != nullptr && g_script->error) {
        g_script->error(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowMessageBox(const QString& caption, const QString& text)
{
    if (g_script != nullptr && g_script->message) {
        g_script->message(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void SetDialogScript(DialogScript* script)
{
    // A second call replaces the first script; nothing is stacked, so removing it brings back the
    // real dialogs and not the earlier script.
    g_script = script;
}

}  // namespace toolkit
