// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/unreadable_warning.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "subtitle/unreadable_subtitle.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_display.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace cuemender {

// Listens for loaded documents and shows a message box when the text is found unreadable. The
// check runs during the load, while the box waits for the event loop.
UnreadableWarning::UnreadableWarning(const WindowParts& window) : window_(window)
{
    document_ = window.SubtitleDoc.Connect(this);
}

UnreadableWarning::~UnreadableWarning() = default;

void UnreadableWarning::DocumentLoaded()
{
    const SubtitleDocument& document = window_.SubtitleDoc;
    // A document without a path has no file to name in the message.
    if (document.Path().empty())
        return;
    const std::optional<std::string> warning = UnreadableSubtitleWarning(document.Text());
    if (!warning)
        return;
    // Once the open is over: the box does not interrupt the window's handling of it.
    const QString text = QFileInfo(QString::fromStdString(document.Path())).fileName() + QStringLiteral(": ") +
                         QString::fromStdString(*warning);
    // A zero timer fires once control is back in the event loop. The text is captured by value
    // because this function has returned by then, and context_ drops the call if this object is
    // destroyed first.
    QTimer::singleShot(0, &context_, [text] {
        toolkit::Guard(
            [&] { toolkit::ShowMessageBox(QCoreApplication::translate("UnreadableWarning", "Open Subtitle"), text); });
    });
}

}  // namespace cuemender
