// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/unsaved_work.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/dialogs.h"

#include <QCoreApplication>
#include <QStringList>

#include <QFileInfo>

namespace cuemender {

// Asks what to do with unsaved changes when the document is about to be left, and answers whether
// leaving may go on. An unmodified document passes without a question.
UnsavedWorkQuestion::UnsavedWorkQuestion(const WindowParts& window) : window_(window)
{
    events_ = window.Events.Connect(this);
}

UnsavedWorkQuestion::~UnsavedWorkQuestion() = default;

bool UnsavedWorkQuestion::LeavingDocument()
{
    const SubtitleDocument& document = window_.SubtitleDoc;
    if (!document.Modified())
        return true;
    const QString name = QFileInfo(QString::fromStdString(document.Path())).fileName();
    // The labels stand in the order of the Button enum (Save 0, Discard 1, Cancel 2), as the
    // answer is compared with those values. Change both together.
    const int answer = toolkit::AskChoice(
        QStringLiteral("Cuemender"),
        QCoreApplication::translate("UnsavedWork", "Save the changes to %1 before closing it?").arg(name),
        QCoreApplication::translate("UnsavedWork", "The re-timed lines are lost if you don't save them."),
        {QCoreApplication::translate("UnsavedWork", "&Save"), QCoreApplication::translate("UnsavedWork", "&Discard"),
         QCoreApplication::translate("UnsavedWork", "&Cancel")},
        Save, Cancel);
    if (answer == Discard)
        return true;
    // Anything but Save counts as staying, not just Cancel.
    if (answer != Save)
        return false;
    // An error while saving reaches the caller's error display, and the subtitle stays open.
    window_.Commands.Save1Click();
    // Whether the save took place is read from the document: if it is still modified, the answer
    // is to stay.
    return !document.Modified();
}

}  // namespace cuemender
