// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: every control, the menu, the program's state and the event handlers.
// Handlers chain through the controls' synchronous change events; wherever Qt calls in, the
// call is guarded so that an error reaches the error display and nothing crosses the event loop.
// What was added beyond the window lives in features beside it (app/features/, built in
// features.cpp), which the window owns and tells of its changes (Events); the subtitle document
// tells them of its own.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/dialogs.h"

#include <QMainWindow>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace cuemender {
class MediaPlayer;
}
namespace toolkit {
class Edit;
class SubtitleView;
class TrackBar;
}  // namespace toolkit

class TForm1 : public QMainWindow, public cuemender::WindowCommands {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, in creation order.
    QGroupBox* FirstPoint = nullptr;
    QGroupBox* LastPoint = nullptr;
    toolkit::Edit* FirstSubFrame = nullptr;
    toolkit::Edit* FirstWantFrame = nullptr;
    toolkit::Edit* LastSubFrame = nullptr;
    toolkit::Edit* LastWantFrame = nullptr;
    cuemender::MediaPlayer* VideoPlayer = nullptr;
    QGroupBox* SubtitleFile = nullptr;
    QGroupBox* VideoFile = nullptr;
    toolkit::SubtitleView* SubtitleEdit = nullptr;
    toolkit::OpenDialog OpenDialog1;
    toolkit::SaveDialog SaveDialog1;
    QLabel* FirstSubtitle = nullptr;
    QLabel* LastSubtitle = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* File1 = nullptr;
    QAction* OpenSubtitle1 = nullptr;
    QAction* OpenVideo1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Saveas1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr;  // filled by the features
    QMenu* View1 = nullptr;
    QMenu* Tools1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;
    QWidget* FlatPanel = nullptr;
    toolkit::TrackBar* VideoTrackBar = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Program state.
    int32_t CurrentLine = 0;
    QString SubtitleFileName;
    int32_t FirstPointLine = 0;
    int32_t FirstPointFrame = 0;
    int32_t LastPointLine = 0;
    int32_t LastPointFrame = 0;
    QSize VideoNaturalSize;                   // the picture's own size, read right after a video opened
    cuemender::SubtitleDocument SubtitleDoc;  // the open subtitle, drawn by SubtitleEdit

    // The features beside the window, and what it tells them.
    cuemender::WindowEvents Events;
    std::vector<std::unique_ptr<cuemender::WindowFeature>> Features;
    template <class T>
    T* Feature() const
    {
        for (const auto& feature : Features) {
            if (auto* found = dynamic_cast<T*>(feature.get()))
                return found;
        }
        return nullptr;
    }
    // Menu items the features add, named here for the tests.
    QAction* UndoConversion1 = nullptr;
    QAction* RedoConversion1 = nullptr;
    QAction* ShowSubtitles1 = nullptr;
    QAction* ShowFrameCounter1 = nullptr;
    QMenu* CharacterEncoding1 = nullptr;
    QActionGroup* EncodingChoices = nullptr;  // Auto-detect, then one item per known encoding
    QAction* SuggestSyncPoints1 = nullptr;
    QAction* AddSyncPoint1 = nullptr;
    QAction* RemoveSyncPoint1 = nullptr;
    QAction* SyncPointList1 = nullptr;

    // Handlers.
    void OpenSubClick();
    void SubtitleEditSelectionChange();
    void FirstSubFrameChange();
    void LastSubFrameChange();
    void OpenVidClick();
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void Save1Click() override;
    void Saveas1Click();
    void VideoPlayerNotify();
    void LastWantFrameChange();
    void VideoTrackBarChange();
    void FormClose();
    void Exit1Click();
    void FormResize() override;
    void FirstWantFrameChange();
    void About1Click();

    // Routines on the window.
    void SelectSubtitleLine(int32_t index) override;
    void ConvertSubtitle();

    // Opening a file as the File menu does once the dialog has given a path (also for files
    // named on the command line or dropped on the window). Errors go to the caller.
    void OpenSubtitleFile(const QString& path) override;
    void OpenVideoFile(const QString& path) override;
    enum class Point { First, Last };
    // The controls and the stored state of one point.
    struct PointControls {
        QGroupBox* box;
        toolkit::Edit* subFrame;
        toolkit::Edit* wantFrame;
        QLabel* caption;
        int32_t& line;
        int32_t& frame;
    };
    PointControls Controls(Point point);
    // A frame field's number, read in the view's encoding as every frame field is. Throws
    // cuemender::Error for text that is no frame number.
    int32_t FrameField(const toolkit::Edit* field) const;
    void StorePoint(Point point);
    void SwitchPoint();
    void AcceptFirstPoint() override;
    void ReturnToFirstPoint();
    void ConfirmConversion();
    void ShowNewEncoding() override;
    // Both points at once, as a suggestion proposes them.
    void ProposePoints(int32_t firstLine, int32_t firstFrame, int32_t lastLine, int32_t lastFrame) override;
    void GoToLineAndFrame(int32_t line, int32_t frame) override;
    void TogglePlayback();

    // Whether FormKeyDown acts on this key (such a key is consumed).
    bool KeyMapActsOn(int key) const;
    bool VideoChosen() const override;
    // The frame whose picture the video shows (the last one once past it); -1 without a picture.
    int32_t ShownFrame() const;
    // Places every control for the client area's size (the features told on the way).
    void LayoutControls() override;

    static constexpr int DesignClientWidth = 662;
    static constexpr int DesignClientHeight = 581;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void CreateFeatures();  // features.cpp
    void WireEvents();
    void FlipActivePoint();                      // the other point's controls become the active ones
    void ForgetPoints();                         // both points as at start, the first one active
    void ShowCaption(Point point);               // the point's caption shows the current line
    void FollowWantedFrame(Point point);         // the position bar goes to the point's wanted frame
    void LoadSubtitleFile(const QString& path);  // OpenSubtitleFile once nothing unsaved stands in the way
    // Before the open file is written: false (nothing to write) when another program changed it
    // and the user cancelled, or had it read again.
    bool MayWriteOwnFile();
    // Throws Error(what, and why) when `line` is the frame-rate line, which is never a point.
    void RefuseFrameRateLine(int32_t line, const char* what) const;
};
