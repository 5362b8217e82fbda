// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File dialogs and message boxes behind a seam: tests install a DialogScript that answers them
// instead of a person, so no real modal dialog is needed.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace toolkit {

// An open dialog configured like the classic ones: a filter list "Name|patterns|Name|patterns"
// with patterns separated by ";", the 1-based index of the filter shown first, a title, and the
// name chosen last, which is offered again. Until a name is chosen it starts in Folder (when set).
struct OpenDialog {
    QString Filter;
    int FilterIndex = 1;
    QString Title;
    QString FileName;
    QString Folder;

    bool Execute(QWidget* parent);  // true when the user confirmed a file (then in FileName)
};

// A save dialog with the system's title; asks before replacing. Without a filter it shows every
// file. A name typed without an extension gets DefaultExt (when set) from the real dialog; a
// DialogScript answers for the whole dialog, so its name is taken as given.
struct SaveDialog {
    QString FileName;
    QString Folder;        // where it starts when FileName names no folder
    QString Filter;        // as OpenDialog's
    int FilterIndex = 1;   // the file type offered
    QString DefaultExt;    // without the dot, e.g. "sub"; a file type of one "*.ext" gives its own
    int ChosenFilter = 0;  // after Execute: the 1-based file type the file was chosen under, 0 none

    bool Execute(QWidget* parent);
};

// `name` with ".ext" added when its file name has no extension (and `ext` is not empty).
QString WithDefaultExtension(const QString& name, const QString& ext);

enum class Answer { Yes, No, Closed };

// "Confirm"-style question with &Yes (default) and &No (cancel), centred on the screen.
Answer AskYesNo(const QString& caption, const QString& text);
// The same with more text under the question (none when empty).
Answer AskYesNo(const QString& caption, const QString& text, const QString& details);
// The same with No as the default button (ENTER answers No), for a question whose Yes is risky.
Answer AskYesNoDefaultNo(const QString& caption, const QString& text, const QString& details);

// A question with buttons of its own ("&Save", "&Discard", "&Cancel"): the index of the button
// chosen. ENTER chooses `byDefault`; ESC and closing the box choose `escape`.
int AskChoice(const QString& caption, const QString& text, const QString& details, const QStringList& buttons,
              int byDefault, int escape);

// A box with the stop icon and one OK button.
void ShowErrorBox(const QString& caption, const QString& text);

// A box with the information icon and one OK button.
void ShowMessageBox(const QString& caption, const QString& text);

// Qt's name filters for a classic filter list, in order.
QStringList QtNameFilters(const QString& filter);

struct DialogScript {
    std::function<std::optional<QString>(const OpenDialog&)> open;
    std::function<std::optional<QString>(const SaveDialog&)> save;
    // The file type a confirmed save dialog was left on (1-based); without it, the one offered.
    std::function<int(const SaveDialog&)> saveFilter;
    std::function<Answer(const QString& caption, const QString& text)> confirm;
    // The text under a question, told just before `confirm` is asked (when the question has one).
    std::function<void(const QString& details)> confirmDetails;
    // The button a Yes/No question has as its default, told just before `confirm` is asked.
    std::function<void(Answer defaultAnswer)> confirmDefault;
    // Answers AskChoice with a button's index. Unset while a script is installed: the escape
    // button, so that a test that does not expect the question never waits on a real box.
    std::function<int(const QString& caption, const QString& text, const QStringList& buttons)> choose;
    std::function<void(const QString& caption, const QString& text)> error;
    std::function<void(const QString& caption, const QString& text)> message;
};

// Installs (or with nullptr removes) the answers used instead of real dialogs.
void SetDialogScript(DialogScript* script);

}  // namespace toolkit
