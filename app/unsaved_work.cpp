// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unsaved_work.h"

#include "app/main.h"
#include "toolkit/dialogs.h"

#include <QStringList>

#include <QFileInfo>

namespace cuemender {

UnsavedWorkQuestion::UnsavedWorkQuestion(TForm1& window) : window_(window)
{
    window.Events.Add(this);
}

UnsavedWorkQuestion::~UnsavedWorkQuestion()
{
    window_.Events.Remove(this);
}

// True lets the document go: it is unmodified, the user discards the changes, or the save leaves
// nothing modified. The question is put only when there are changes to lose.
bool UnsavedWorkQuestion::LeavingDocument()
{
    const SubtitleDocument& document = window_.SubtitleDoc;
    if (!document.Modified())
        return true;
    const QString name = QFileInfo(QString::fromStdString(document.Path())).fileName();
    const int answer = toolkit::AskChoice(
        QStringLiteral("Cuemender"), QStringLiteral("Save the changes to %1 before closing it?").arg(name),
        QStringLiteral("The re-timed lines are lost if you don't save them."),
        {QStringLiteral("&Save"), QStringLiteral("&Discard"), QStringLiteral("&Cancel")}, Save, Cancel);
    if (answer == Discard)
        return true;
    // Every answer except Save and Discard keeps the document open.
    if (answer != Save)
        return false;
    // An error while saving reaches the caller's error display, and the subtitle stays open.
    window_.Save1Click();
    // Returning from Save1Click is not taken as success: a document still marked as modified gives
    // false, so it is not closed.
    return !document.Modified();
}

}  // namespace cuemender
