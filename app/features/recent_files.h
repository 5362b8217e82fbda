// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Open Recent: the last ten subtitles and videos opened (a subtitle saved under another
// name counts as opened), newest first, kept between runs. Choosing one opens it as File > Open
// Subtitle or Open Video does once its dialog has given the name, unsaved work asked about first;
// one that is no longer there says so and stays in the list.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <vector>

class QMenu;

namespace cuemender {

struct RecentFile {
    QString path;  // absolute
    bool video = false;

    bool operator==(const RecentFile&) const = default;
};

class RecentFiles : public WindowFeature, private SubtitleDocument::Listener {
    Q_DECLARE_TR_FUNCTIONS(RecentFiles)

public:
    static constexpr int kMost = 10;

    explicit RecentFiles(const WindowParts& window);
    ~RecentFiles() override;

    QMenu* Menu() const { return menu_; }
    // As stored now, newest first.
    static std::vector<RecentFile> Stored();
    // `list` with `file` first and nowhere else, kMost at most.
    static std::vector<RecentFile> WithFirst(std::vector<RecentFile> list, const RecentFile& file);

private:
    void VideoOpened() override;
    void DocumentLoaded() override;
    void Saved(const std::string& path) override;
    void Remember(const RecentFile& file);
    // The menu anew from what is stored, each time it opens: another window may have added to it,
    // and an item is never taken away while it is being chosen.
    void Fill();
    void Open(const RecentFile& file);

    WindowParts window_;
    QMenu* menu_;  // owned by the File menu
    QObject context_;
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
