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
// name chosen last, which is offered again.
struct OpenDialog {
    QString Filter;
    int FilterIndex = 1;
    QString Title;
    QString FileName;

    bool Execute(QWidget* parent);  // true when the user confirmed a file (then in FileName)
};

// A save dialog: no filter, the system's title, no default extension; asks before replacing.
struct SaveDialog {
    QString FileName;

    bool Execute(QWidget* parent);
};

enum class Answer { Yes, No, Closed };

// "Confirm"-style question with &Yes (default) and &No (cancel), centred on the screen.
Answer AskYesNo(const QString& caption, const QString& text);

// A box with the stop icon and one OK button.
void ShowErrorBox(const QString& caption, const QString& text);

// A box with the information icon and one OK button.
void ShowMessageBox(const QString& caption, const QString& text);

// Qt's name filters for a classic filter list, in order.
QStringList QtNameFilters(const QString& filter);

struct DialogScript {
    std::function<std::optional<QString>(const OpenDialog&)> open;
    std::function<std::optional<QString>(const SaveDialog&)> save;
    std::function<Answer(const QString& caption, const QString& text)> confirm;
    std::function<void(const QString& caption, const QString& text)> error;
    std::function<void(const QString& caption, const QString& text)> message;
};

// Installs (or with nullptr removes) the answers used instead of real dialogs.
void SetDialogScript(DialogScript* script);

}  // namespace toolkit
