// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// More sync points than the first and the last, for a video with a scene cut out or added:
// Tools > Add Sync Point puts one on the current line at the frame the active point's wanted
// field holds (the frame ENTER would store), Tools > Remove Sync Point takes away the one on the
// current line, and Tools > Sync Points lists every point with the speed and offset of the
// segment it starts. One point a line: a point on a line that has one replaces it. The sound strip
// marks the added points; a click on a mark's label goes to its line and frame.
//
// The first and last point ENTER stores take part as points too: once the points are more than
// two, the conversion ENTER confirms goes through all of them (ConversionPoints). The added points
// stay until another subtitle is opened; an undo or redo of a conversion brings back the points
// as they were with the lines it brings back.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "resync/point_set.h"
#include "subtitle/subtitle_document.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QTableWidget;

namespace cuemender {

class SoundStripFeature;

class PointsFeature : public WindowFeature, private SubtitleDocument::Listener {
public:
    PointsFeature(const WindowParts& window, SoundStripFeature& strip);
    ~PointsFeature() override;

    QAction* AddCommand() const { return add_; }
    QAction* RemoveCommand() const { return remove_; }
    QAction* ListCommand() const { return list_; }

    // As the menu items do.
    void AddPoint();
    void RemovePoint();
    void ShowList();

    // The points added beside the first and the last.
    const PointSet& Added() const { return added_; }
    // Puts these in place of the added points (as a suggestion proposes them), one a line.
    void SetAdded(std::span<const LinePoint> points);
    // The points a conversion with these first and last points goes through: the added ones and
    // both of these, which replace an added one on their line. In line order.
    std::vector<LinePoint> ConversionPoints(LinePoint first, LinePoint last) const;
    // The points the conversion ENTER confirms now would go through: ConversionPoints with the
    // first point at its wanted frame and the current line at the last point's. Empty when a
    // wanted frame field holds no frame number (the conversion then says so).
    std::vector<LinePoint> PointsOfConversion() const;
    // The list's rows as shown: point, line, frame, segment speed, offset; and the note under it.
    std::vector<std::vector<std::string>> ListRows() const;
    std::string ListNote() const;
    // Goes to the added point on `line`'s line and frame, as a click on its mark does.
    void GoTo(const LinePoint& point);

private:
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;
    void PointsChanged() override { Show(); }
    void VideoOpened() override { Show(); }
    void DocumentLoaded() override;
    void HistoryChanged() override;
    void LinesChanged() override { Show(); }
    // The marks and the list follow the points.
    void Show();
    void FillList();
    // The stored first and last point, when stored: the points the list shows beside the added.
    std::vector<std::pair<std::string, LinePoint>> AllShown() const;

    WindowParts window_;
    SoundStripFeature& strip_;
    PointSet added_;
    // The added points as they were when the lines of each state (ConversionHistory::State) were
    // last left.
    std::map<uint64_t, PointSet> byState_;
    uint64_t state_ = 0;
    QAction* add_ = nullptr;
    QAction* remove_ = nullptr;
    QAction* list_ = nullptr;
    QPointer<QDialog> dialog_;
    QTableWidget* table_ = nullptr;  // in dialog_
    QLabel* note_ = nullptr;         // in dialog_
    QObject context_;
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
