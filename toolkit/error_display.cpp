// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/error_display.h"

#include "toolkit/dialogs.h"
#include "toolkit/text_codec.h"

namespace toolkit {

// Turns a caught exception into the text of an error box. "Failed" becomes "Failed.", while
// "Failed!" stays, as "!" (33) is below "." (46).
QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowError(const std::exception& error)
{
    ShowErrorBox(QStringLiteral("Cuemender"), ErrorBoxText(MessageText(error.what())));
}

}  // namespace toolkit
