// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/remembered_places.h"

#include "app/features/sound_strip_feature.h"
#include "app/features/user_settings.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "media/media_player.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/dialogs.h"
#include "video/sound_strip.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

namespace cuemender {

namespace {
// Restores the dialogs' folder, the window's geometry and the strip's zoom from the user settings
// and writes them back as they change hands. Folder and zoom are read in the constructor, the
// geometry only at the window's first Show event, which WindowWatch reports. The folder is stored
// with every file opened or saved; geometry and zoom are stored when the window hides or this
// object goes.
const QString kFolder = QStringLiteral("Dialogs/Folder");
const QString kGeometry = QStringLiteral("Window/Geometry");
const QString kSpan = QStringLiteral("SoundStrip/Span");
}  // namespace

// Tells when the window is shown and hidden.
class RememberedPlaces::WindowWatch : public QObject {
public:
    explicit WindowWatch(RememberedPlaces& places) : places_(places) {}

protected:
    // The base class's result lets the event go on to the window: this only listens.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            places_.WindowShown();
        else if (event->type() == QEvent::Hide)
            places_.StoreWindow();
        return QObject::eventFilter(watched, event);
    }

private:
    RememberedPlaces& places_;
};

RememberedPlaces::RememberedPlaces(const WindowParts& window, SoundStripFeature& strip)
    : window_(window), strip_(strip), watch_(std::make_unique<WindowWatch>(*this))
{
    UserSettings settings;
    const QString folder = settings.value(kFolder).toString();
    // A folder that has since gone, or none stored, leaves the dialogs' own start folder and an
    // empty folder_.
    if (QFileInfo(folder).isDir()) {
        folder_ = folder;
        window.OpenDialog1.Folder = folder;
        window.SaveDialog1.Folder = folder;
    }
    bool ok = false;
    const double span = settings.value(kSpan).toDouble(&ok);
    if (ok)
        strip.Strip().SetSpan(span);  // clamped to what the strip shows
    window.Window->installEventFilter(watch_.get());
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
}

// The strip must still exist here, as its span is read. A window already hidden had its geometry
// stored by the Hide event, so just the zoom, which may have changed since, is written.
RememberedPlaces::~RememberedPlaces()
{
    window_.Window->removeEventFilter(watch_.get());
    if (window_.Window->isVisible())
        StoreWindow();  // the program leaves with the window open (File > Exit)
    else
        UserSettings().setValue(kSpan, strip_.Strip().Span());
}

void RememberedPlaces::VideoOpened()
{
    UseFolderOf(window_.VideoPlayer->FileName());
}

void RememberedPlaces::DocumentLoaded()
{
    if (!window_.SubtitleDoc.Path().empty())
        UseFolderOf(QFile::decodeName(window_.SubtitleDoc.Path().c_str()));
}

void RememberedPlaces::Saved(const std::string& path)
{
    UseFolderOf(QFile::decodeName(path.c_str()));
}

void RememberedPlaces::UseFolderOf(const QString& path)
{
    if (path.isEmpty())
        return;
    folder_ = QFileInfo(path).absolutePath();
    window_.OpenDialog1.Folder = folder_;
    window_.SaveDialog1.Folder = folder_;
    UserSettings().setValue(kFolder, folder_);
}

void RememberedPlaces::WindowShown()
{
    // Only the first Show restores; a window hidden and shown again keeps the place it has.
    if (shown_)
        return;
    shown_ = true;
    // Before the window is first mapped: it appears where it was left, never on a screen that
    // is gone (restoreGeometry sees to that).
    const QByteArray geometry = UserSettings().value(kGeometry).toByteArray();
    if (!geometry.isEmpty())
        window_.Window->restoreGeometry(geometry);
}

void RememberedPlaces::StoreWindow()
{
    UserSettings settings;
    // A window never shown has not had its stored geometry restored, so saving now would overwrite
    // that with the place it was built with.
    if (shown_)
        settings.setValue(kGeometry, window_.Window->saveGeometry());
    settings.setValue(kSpan, strip_.Strip().Span());
}

}  // namespace cuemender
