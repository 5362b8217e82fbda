// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/disk_change.h"

#include "subtitle/subtitle_document.h"
#include "toolkit/dialogs.h"

#include <QCoreApplication>
#include <QStringList>

namespace cuemender {

// Asks only when the file has changed on disk; otherwise the answer is Write with no dialog. It
// neither writes nor reloads: acting on the choice is left to the caller.
DiskChangeChoice AskBeforeWritingOwnFile(const SubtitleDocument& document)
{
    if (!document.ChangedOnDisk())
        return DiskChangeChoice::Write;
    // The answer is the button's position in the list, so the order of the labels and the cases
    // below must change together.
    const int answer = toolkit::AskChoice(
        QStringLiteral("Cuemender"),
        QCoreApplication::translate("DiskChange",
                                    "%1 was changed by another program since it was opened or saved here.")
            .arg(QString::fromStdString(document.Path())),
        QCoreApplication::translate("DiskChange",
                                    "Overwrite writes this window's lines over those changes. Reload reads the file "
                                    "again: the changes made here are lost."),
        {QCoreApplication::translate("DiskChange", "&Overwrite"), QCoreApplication::translate("DiskChange", "&Reload"),
         QCoreApplication::translate("DiskChange", "&Cancel")},
        2, 2);
    switch (answer) {
    case 0: return DiskChangeChoice::Write;
    case 1: return DiskChangeChoice::Reload;
    // Any answer but the first two counts as Cancel, so neither version is lost without a clear
    // choice.
    default: return DiskChangeChoice::Cancel;
    }
}

}  // namespace cuemender
