/*
 * Keeps the save dialog's proposed name and the Save action in step with the document's path,
 * listening to the document from construction until destruction.
 */
#include "app/save_defaults.h"

#include "app/main.h"

#include <QAction>

namespace cuemender {

SaveDefaults::SaveDefaults(TForm1& window) : window_(window)
{
    window.SaveDialog1.Filter = QStringLiteral("MDVD Sub Files|*.sub|All|*.*");
    window.SaveDialog1.FilterIndex = 1;
    window.SaveDialog1.DefaultExt = QStringLiteral("sub");
    window.SubtitleDoc.AddListener(this);
    // Sets the starting state without waiting for the document's first notification.
    DocumentLoaded();
}

SaveDefaults::~SaveDefaults()
{
    window_.SubtitleDoc.RemoveListener(this);
}

void SaveDefaults::DocumentLoaded()
{
    const QString path = QString::fromStdString(window_.SubtitleDoc.Path());
    window_.Save1->setEnabled(!path.isEmpty());
    // With no path, the dialog keeps the name it had.
    if (!path.isEmpty())
        window_.SaveDialog1.FileName = path;
}

}  // namespace cuemender
