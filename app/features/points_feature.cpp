// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/points_feature.h"

#include "app/features/sound_strip_feature.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "common/error.h"
#include "common/translate.h"
#include "media/media_player.h"
#include "resync/piecewise_conversion.h"
#include "resync/point_conversion.h"
#include "subtitle/microdvd.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/edit.h"
#include "toolkit/error_display.h"
#include "toolkit/subtitle_view.h"
#include "video/sound_strip.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cuemender {

namespace {

// Keeps the sync points added besides the first and the last, and shows them on the sound strip
// and in a list dialog. Menu actions and keys lead to the same AddPoint and RemovePoint, which
// change added_ and finish with Show to bring strip and list up to date. ConversionPoints joins
// added_ with the two end points for a conversion, while AllShown joins it with those the window
// has stored, for the list. Loading a subtitle empties added_; a history step brings back the
// points saved for that state.
constexpr Qt::KeyboardModifiers kModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A translated format must keep the conversions of its source text, since the values are passed on
// unchecked. Text beyond 79 characters is cut off.
std::string Format(const std::string& format, auto... values)
{
    char text[80];
    std::snprintf(text, sizeof text, format.c_str(), values...);
    return text;
}

// A point the window stores is shown once stored: the start state (line 0, frame 0) is none.
bool Stored(int32_t line, int32_t frame)
{
    return frame >= 0 && !(line == 0 && frame == 0);
}

}  // namespace

PointsFeature::PointsFeature(const WindowParts& window, SoundStripFeature& strip) : window_(window), strip_(strip)
{
    window.Tools1->addSeparator();
    add_ = window.Tools1->addAction(QCoreApplication::translate("PointsFeature", "&Add Sync Point"));
    add_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    remove_ = window.Tools1->addAction(QCoreApplication::translate("PointsFeature", "&Remove Sync Point"));
    remove_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    list_ = window.Tools1->addAction(QCoreApplication::translate("PointsFeature", "Sync &Points..."));
    for (QAction* action : {add_, remove_}) {
        // The keys are taken with the window's other keys (KeyPressed), also from a frame field;
        // here they are only shown.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    QObject::connect(add_, &QAction::triggered, &context_, [this] { toolkit::Guard([this] { AddPoint(); }); });
    QObject::connect(remove_, &QAction::triggered, &context_, [this] { toolkit::Guard([this] { RemovePoint(); }); });
    QObject::connect(list_, &QAction::triggered, &context_, [this] { toolkit::Guard([this] { ShowList(); }); });
    // The strip knows its marks only by frame, so the point is looked up by frame; the first match
    // wins if two lines share one.
    strip.Strip().OnPointMark = [this](int32_t frame) {
        toolkit::Guard([&] {
            for (const LinePoint& point : added_.Points()) {
                if (point.videoFrame == frame) {
                    GoTo(point);
                    return;
                }
            }
        });
    };
    // The state that added_ belongs to; HistoryChanged compares with it to tell a real step from a
    // repeated notice.
    state_ = window.SubtitleDoc.History().State();
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
}

PointsFeature::~PointsFeature()
{
    // The handler captures this feature, so the strip must let go of it here. The dialog is a
    // child of the window and would otherwise stay after the feature; deleting null is harmless if
    // the list was never opened.
    strip_.Strip().OnPointMark = nullptr;
    delete dialog_.data();
}

// Each check throws before added_ is touched, so a refused point leaves the set, the strip and the
// list as they were.
void PointsFeature::AddPoint()
{
    const SubtitleDocument& document = window_.SubtitleDoc;
    const int32_t line = window_.CurrentLine;
    // Has to come before the line is read below: without lines, CurrentLine names nothing.
    if (document.LineCount() == 0)
        throw Error(WithReason(translate("PointsFeature", "No point was added"),
                               translate("PointsFeature", "Open a subtitle first, then choose its line.")));
    if (const auto why = PointLineRefusal(line, document.Line(line)))
        throw Error(WithReason(translate("PointsFeature", "No point was added"), *why));
    // The enabled panel tells which point the user is working on, and the frame is taken from that
    // panel's wanted field.
    const bool firstActive = window_.FirstPoint->isEnabled();
    const toolkit::Edit* field = firstActive ? window_.FirstWantFrame : window_.LastWantFrame;
    int32_t frame = 0;
    try {
        frame = ParseFrameNumber(window_.SubtitleEdit->Encode(field->Text()));
    } catch (const Error&) {
        // The parser's own message is replaced by one that tells the user what to do, depending on
        // whether a video has been chosen.
        throw Error(WithReason(translate("PointsFeature", "No point was added"),
                               window_.Commands.VideoChosen()
                                   ? translate("PointsFeature",
                                               "A point's video frame must be a frame number: step the video to where "
                                               "its line begins.")
                                   : translate("PointsFeature",
                                               "No video is open: open the video, then step to the frame where the "
                                               "line begins.")));
    }
    added_.Set({line, frame});
    Show();
}

// Replaces the whole set and shows it once at the end. The span must not view added_ itself, which
// is emptied before the span is read.
void PointsFeature::SetAdded(std::span<const LinePoint> points)
{
    added_.Clear();
    for (const LinePoint& point : points)
        added_.Set(point);
    Show();
}

void PointsFeature::RemovePoint()
{
    // Lines count from 0 inside and from 1 for the user, hence the + 1 in the message.
    if (!added_.Remove(window_.CurrentLine))
        throw Error(
            WithReason(translate("PointsFeature", "No point was removed"),
                       Filled(translate("PointsFeature",
                                        "Line %1 holds no added point. The first and last point are set with Enter."),
                              {std::to_string(window_.CurrentLine + 1)})));
    Show();
}

void PointsFeature::GoTo(const LinePoint& point)
{
    window_.Commands.GoToLineAndFrame(point.line, point.videoFrame);
}

// Works on a copy, so the first and last point take part in the conversion without becoming added
// points.
std::vector<LinePoint> PointsFeature::ConversionPoints(LinePoint first, LinePoint last) const
{
    PointSet all = added_;
    all.Set(first);
    all.Set(last);
    return {all.Points().begin(), all.Points().end()};
}

// The points a conversion started now would use: the last point is the current line, not the
// stored LastPointLine, and both frames come from the wanted fields. If either field holds no
// frame number, the result is empty instead of an error.
std::vector<LinePoint> PointsFeature::PointsOfConversion() const
{
    try {
        const auto frameOf = [this](const toolkit::Edit* field) {
            return ParseFrameNumber(window_.SubtitleEdit->Encode(field->Text()));
        };
        return ConversionPoints({window_.FirstPointLine, frameOf(window_.FirstWantFrame)},
                                {window_.CurrentLine, frameOf(window_.LastWantFrame)});
    } catch (const Error&) {
        return {};
    }
}

std::vector<std::pair<std::string, LinePoint>> PointsFeature::AllShown() const
{
    std::vector<std::pair<std::string, LinePoint>> shown;
    for (const LinePoint& point : added_.Points())
        shown.emplace_back(translate("PointsFeature", "Added"), point);
    const auto put = [&shown](const char* name, int32_t line, int32_t frame) {
        if (!Stored(line, frame))
            return;
        std::erase_if(shown, [line](const auto& p) { return p.second.line == line; });
        shown.emplace_back(translate("PointsFeature", name), LinePoint{line, frame});
    };
    put(QT_TRANSLATE_NOOP("PointsFeature", "First"), window_.FirstPointLine, window_.FirstPointFrame);
    put(QT_TRANSLATE_NOOP("PointsFeature", "Last"), window_.LastPointLine, window_.LastPointFrame);
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.second.line < b.second.line; });
    return shown;
}

std::vector<std::vector<std::string>> PointsFeature::ListRows() const
{
    const auto shown = AllShown();
    std::vector<LinePoint> points;
    for (const auto& p : shown)
        points.push_back(p.second);
    // Stays empty with fewer than two points or when the points are refused; the rows then still
    // appear, without speed and offset.
    std::vector<PointSegment> segments;
    try {
        if (points.size() >= 2)
            segments = DescribeSegments(PointsOnLines(window_.SubtitleDoc, points));
    } catch (const Error&) {
        // The note says why.
    }
    // Zero stands for an unknown rate and makes the offsets below appear in frames.
    const double rate = window_.Commands.VideoChosen() ? window_.VideoPlayer->FrameRate() : 0;
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& [name, point] = shown[i];
        std::vector<std::string> row{name, std::to_string(point.line + 1), std::to_string(point.videoFrame), "", ""};
        // Segment i starts at point i, so a row beyond the last segment keeps its two empty cells.
        if (i < segments.size()) {
            const PointSegment& s = segments[i];
            row[3] = s.odd ? Filled(translate("PointsFeature", "%1 (differs)"), {Format("x%.5f", s.speed)})
                           : Format("x%.5f", s.speed);
            // An offset of -50 frames reads "-2.000 s" at 25 frames per second and "-50 frames"
            // without a rate. Rounding first takes halves away from zero, so 2.5 gives "+3", where
            // printf alone may give "+2".
            row[4] = rate > 0 ? Format(translate("PointsFeature", "%+.3f s"), s.offsetFrames / rate)
                              : Format(translate("PointsFeature", "%+.0f frames"), std::round(s.offsetFrames));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Repeats the computation of ListRows, so that an error swallowed there is explained here below
// the table.
std::string PointsFeature::ListNote() const
{
    std::vector<LinePoint> points;
    for (const auto& p : AllShown())
        points.push_back(p.second);
    if (points.size() < 2)
        return translate("PointsFeature",
                         "Enter stores the first and the last point; Ctrl+P adds one on the current line.");
    try {
        const std::vector<PointSegment> segments = DescribeSegments(PointsOnLines(window_.SubtitleDoc, points));
        if (std::any_of(segments.begin(), segments.end(), [](const PointSegment& s) { return s.odd; }))
            return translate("PointsFeature",
                             "A segment whose speed differs from the others holds a bad point or a cut.");
        return translate("PointsFeature", "Each speed and offset is the segment's from its point to the next.");
    } catch (const Error& e) {
        const std::string message = e.what();
        // Keeps what follows the first line of the message. Without a line break, find gives npos,
        // and npos + 1 wraps to 0, so the whole message is kept.
        return message.substr(message.find('\n') + 1);
    }
}

void PointsFeature::ShowList()
{
    // Built on the first call only; later calls fill and show the same dialog again.
    if (dialog_ == nullptr) {
        auto* dialog = new QDialog(window_.Window, Qt::Tool);
        dialog->setObjectName(QStringLiteral("SyncPointList"));
        dialog->setWindowTitle(QCoreApplication::translate("PointsFeature", "Sync Points"));
        table_ = new QTableWidget(dialog);
        table_->setColumnCount(5);
        table_->setHorizontalHeaderLabels({QCoreApplication::translate("PointsFeature", "Point"),
                                           QCoreApplication::translate("PointsFeature", "Line"),
                                           QCoreApplication::translate("PointsFeature", "Frame"),
                                           QCoreApplication::translate("PointsFeature", "Speed"),
                                           QCoreApplication::translate("PointsFeature", "Offset")});
        table_->verticalHeader()->hide();
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        // A double click (or Enter) on a row goes to its point.
        QObject::connect(table_, &QTableWidget::cellActivated, &context_, [this](int row, int) {
            toolkit::Guard([&] {
                const auto shown = AllShown();
                if (row >= 0 && static_cast<size_t>(row) < shown.size())
                    GoTo(shown[static_cast<size_t>(row)].second);
            });
        });
        note_ = new QLabel(dialog);
        note_->setWordWrap(true);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        // Close only hides the dialog, so table_ and note_ remain usable for the next opening.
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(table_);
        layout->addWidget(note_);
        layout->addWidget(buttons);
        dialog->resize(460, 300);
        // Set once all the parts exist, because FillList takes a dialog_ that is not null to mean
        // that table_ and note_ are there.
        dialog_ = dialog;
    }
    // The first or last point may have been stored since the last filling, so the list is filled
    // at each opening too.
    FillList();
    dialog_->show();
    dialog_->raise();
}

void PointsFeature::FillList()
{
    if (dialog_ == nullptr)
        return;
    const auto rows = ListRows();
    // Drops surplus rows when points have gone. setItem below hands each item to the table, which
    // deletes the one it replaces.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c)
            table_->setItem(static_cast<int>(r), static_cast<int>(c),
                            new QTableWidgetItem(QString::fromStdString(rows[r][c])));
    }
    table_->resizeColumnsToContents();
    note_->setText(QString::fromStdString(ListNote()));
}

// Every change of added_ has to end here, or the strip's marks and an open list would show the old
// points.
void PointsFeature::Show()
{
    std::vector<int32_t> frames;
    for (const LinePoint& point : added_.Points())
        frames.push_back(point.videoFrame);
    strip_.Strip().SetMorePoints(std::move(frames));
    FillList();
}

// True means the key was used up, even if the action failed and Guard showed its error.
// Ctrl+Alt+P, for one, is left to others.
bool PointsFeature::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_P)
        return false;
    // Drops flags outside the four modifier keys, such as the keypad's, which would spoil the
    // exact comparisons.
    const Qt::KeyboardModifiers held = modifiers & kModifierKeys;
    if (held == Qt::ControlModifier)
        toolkit::Guard([this] { AddPoint(); });
    else if (held == (Qt::ControlModifier | Qt::ShiftModifier))
        toolkit::Guard([this] { RemovePoint(); });
    else
        return false;
    return true;
}

void PointsFeature::DocumentLoaded()
{
    // Points name lines of the subtitle they were set on.
    added_.Clear();
    // The saved sets name lines of the previous subtitle as well, so no state of the new one may
    // find them.
    byState_.clear();
    state_ = window_.SubtitleDoc.History().State();
    Show();
}

// Points follow the lines through undo and redo. Say a conversion leads from state 1 to state 2:
// the points are saved under 1 and, as nothing is known for 2, stay as they are. An undo saves the
// current ones under 2 and brings back those of 1; a redo does the reverse.
void PointsFeature::HistoryChanged()
{
    const uint64_t state = window_.SubtitleDoc.History().State();
    if (state == state_)
        return;
    // Must come before added_ and state_ change, or the points would be lost or filed under the
    // wrong state.
    byState_[state_] = added_;
    if (const auto back = byState_.find(state); back != byState_.end())
        added_ = back->second;  // an undo or redo: the points these lines had
    state_ = state;
    Show();
}

}  // namespace cuemender
