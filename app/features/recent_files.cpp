// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/recent_files.h"

#include "app/features/user_settings.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "common/error.h"
#include "media/media_player.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/error_display.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace cuemender {

namespace {

// Keeps the opened files in the user settings and offers them as a submenu. The stored array is
// the only copy: an opened video, a loaded document or a save goes through Remember, which reads
// the array, puts the file first and writes it back. That leaves the menu as it is; Fill builds it
// anew from Stored when it is about to show. A chosen item runs Open, which hands the path to the
// window's commands.
const QString kList = QStringLiteral("RecentFiles/List");
const QString kPath = QStringLiteral("Path");
const QString kKind = QStringLiteral("Kind");
const QString kVideoKind = QStringLiteral("video");
const QString kSubtitleKind = QStringLiteral("subtitle");

// Replaces the whole array. The old group goes first, since a shorter list would otherwise leave
// entries beyond its size in the settings.
void Store(const std::vector<RecentFile>& files)
{
    UserSettings settings;
    settings.remove(kList);
    settings.beginWriteArray(kList, static_cast<int>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue(kPath, files[i].path);
        settings.setValue(kKind, files[i].video ? kVideoKind : kSubtitleKind);
    }
    settings.endArray();
}

// "film.sub [~/films]": the name first, where it lies after it; "&" shown as itself.
QString ItemText(int number, const QString& path)
{
    const QFileInfo info(path);
    QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QString home = QDir::homePath();
    // The slash keeps a sibling folder out: with /home/ann as home, /home/ann/films becomes
    // ~/films, but /home/anna stays whole.
    if (folder == home || folder.startsWith(home + QLatin1Char('/')))
        folder = QLatin1Char('~') + folder.mid(home.size());
    QString name = info.fileName();
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    folder.replace(QLatin1Char('&'), QLatin1String("&&"));
    // 1 to 9 and then 0 as the keys that choose them: "1&0".
    const QString key = number < 10 ? QStringLiteral("&%1").arg(number) : QString::number(number).insert(1, u'&');
    // A single arg call fills all three places in one pass, so a "%3" within a file name is not
    // taken for a place.
    return QStringLiteral("%1 %2 [%3]").arg(key, name, folder);
}

}  // namespace

RecentFiles::RecentFiles(const WindowParts& window)
    : window_(window), menu_(new QMenu(tr("Open &Recent"), window.File1))
{
    menu_->setToolTipsVisible(true);
    window.File1->insertMenu(window.Save1, menu_);
    // With context_ as receiver the connection ends with this object, though the menu belongs to
    // the File menu.
    QObject::connect(menu_, &QMenu::aboutToShow, &context_, [this] { toolkit::Guard([this] { Fill(); }); });
    Fill();
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
}

RecentFiles::~RecentFiles() = default;

std::vector<RecentFile> RecentFiles::Stored()
{
    UserSettings settings;
    std::vector<RecentFile> files;
    const int count = settings.beginReadArray(kList);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QString path = settings.value(kPath).toString();
        const QString kind = settings.value(kKind).toString();
        const RecentFile file{path, kind == kVideoKind};
        // An entry with a relative path or another kind is dropped, and so is a repeat. The same
        // path as video and as subtitle makes two entries, since the comparison takes in both
        // fields.
        const bool known = QFileInfo(path).isAbsolute() && (kind == kVideoKind || kind == kSubtitleKind);
        if (known && std::find(files.begin(), files.end(), file) == files.end() && files.size() < size_t{kMost})
            files.push_back(file);
    }
    settings.endArray();
    return files;
}

// With A, B, C in the list, C again gives C, A, B. A new file on a full list makes eleven for a
// moment, and the oldest falls off the end.
std::vector<RecentFile> RecentFiles::WithFirst(std::vector<RecentFile> list, const RecentFile& file)
{
    std::erase(list, file);
    list.insert(list.begin(), file);
    if (list.size() > static_cast<size_t>(kMost))
        list.resize(kMost);
    return list;
}

void RecentFiles::VideoOpened()
{
    Remember({window_.VideoPlayer->FileName(), true});
}

void RecentFiles::DocumentLoaded()
{
    if (!window_.SubtitleDoc.Path().empty())
        Remember({QFile::decodeName(window_.SubtitleDoc.Path().c_str()), false});
}

void RecentFiles::Saved(const std::string& path)
{
    Remember({QFile::decodeName(path.c_str()), false});
}

void RecentFiles::Remember(const RecentFile& file)
{
    if (file.path.isEmpty())
        return;
    // Made absolute, because Stored drops a relative path and the working folder may differ in the
    // next run.
    Store(WithFirst(Stored(), {QFileInfo(file.path).absoluteFilePath(), file.video}));
}

void RecentFiles::Fill()
{
    menu_->clear();
    const std::vector<RecentFile> files = Stored();
    int number = 0;
    for (const RecentFile& file : files) {
        QAction* item = menu_->addAction(ItemText(++number, file.path));
        item->setToolTip(file.video ? tr("Video: %1").arg(file.path) : tr("Subtitle: %1").arg(file.path));
        // The item keeps its own copy of the file: the vector ends with this call, the item stays.
        QObject::connect(item, &QAction::triggered, &context_, [this, file] { toolkit::Guard([&] { Open(file); }); });
    }
    menu_->addSeparator();
    QAction* clear = menu_->addAction(tr("&Clear List"));
    clear->setEnabled(!files.empty());
    QObject::connect(clear, &QAction::triggered, &context_, [] { toolkit::Guard([] { Store({}); }); });
}

void RecentFiles::Open(const RecentFile& file)
{
    // A folder now at that path counts as gone too. The throw leaves the stored list untouched.
    if (!QFileInfo(file.path).isFile())
        throw Error(tr("%1 is no longer there: it may have been moved, renamed or deleted.\n"
                       "It stays in File > Open Recent until the list is cleared.")
                        .arg(file.path)
                        .toStdString());
    if (file.video)
        window_.Commands.OpenVideoFile(file.path);
    else
        window_.Commands.OpenSubtitleFile(file.path);
}

}  // namespace cuemender
