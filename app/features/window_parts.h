// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a feature sees of the main window: the controls and menus it may add to or read, the open
// subtitle and video, the stored points, and the few handlers it may call. The window fills this
// in when it builds its features; a feature keeps it for its life, which ends before the window's.

#include <QString>

#include <cstdint>

class QAction;
class QGroupBox;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace toolkit {
class Edit;
struct OpenDialog;
struct SaveDialog;
class SubtitleView;
class TrackBar;
}  // namespace toolkit

namespace cuemender {

class MediaPlayer;
class SubtitleDocument;
class WindowEvents;

// The handlers of the window a feature may call, each as the window's own menu or key does.
class WindowCommands {
public:
    virtual void OpenSubtitleFile(const QString& path) = 0;
    virtual void OpenVideoFile(const QString& path) = 0;
    virtual void Save1Click() = 0;
    virtual void SelectSubtitleLine(int32_t index) = 0;
    virtual void LayoutControls() = 0;
    virtual void FormResize() = 0;
    virtual bool VideoChosen() const = 0;
    // The view's encoding changed: the fields and captions that quote lines show them anew.
    virtual void ShowNewEncoding() = 0;
    // Stores both points as ENTER would store them, makes the first one active and shows it:
    // its line selected and the video on its frame.
    virtual void ProposePoints(int32_t firstLine, int32_t firstFrame, int32_t lastLine, int32_t lastFrame) = 0;
    // Stores the first point as ENTER on it does and makes the last one active, showing it.
    virtual void AcceptFirstPoint() = 0;
    // Makes `line` the current line, as Up and Down do, and steps the video to `frame` (when it
    // is open and `frame` is not below 0), as a click on the position bar does.
    virtual void GoToLineAndFrame(int32_t line, int32_t frame) = 0;

protected:
    ~WindowCommands() = default;
};

// The names are the window's own.
struct WindowParts {
    QMainWindow* Window;
    WindowCommands& Commands;
    WindowEvents& Events;
    SubtitleDocument& SubtitleDoc;
    MediaPlayer* VideoPlayer;
    toolkit::SubtitleView* SubtitleEdit;
    toolkit::TrackBar* VideoTrackBar;
    QGroupBox* VideoFile;
    toolkit::OpenDialog& OpenDialog1;
    toolkit::SaveDialog& SaveDialog1;
    QStatusBar* StatusBar1;
    QMenuBar* MainMenu;
    QMenu* File1;
    QMenu* Edit1;
    QMenu* View1;
    QMenu* Tools1;
    QMenu* Help1;
    QAction* OpenSubtitle1;
    QAction* OpenVideo1;
    QAction* Save1;
    QAction* Saveas1;
    QAction* Exit1;
    QAction* About1;
    const int32_t& CurrentLine;
    const int32_t& FirstPointLine;
    const int32_t& FirstPointFrame;
    const int32_t& LastPointLine;
    const int32_t& LastPointFrame;
    // The active point's box is enabled, the other's not; its wanted frame field holds the frame
    // ENTER would store.
    QGroupBox* FirstPoint;
    toolkit::Edit* FirstWantFrame;
    toolkit::Edit* LastWantFrame;
};

}  // namespace cuemender
