#pragma once
// The main window: every control, the menu, the program's state and the event handlers.
// Handlers chain through the controls' synchronous change events; wherever Qt calls in, the
// call is guarded so that an error reaches the error display and nothing crosses the event loop.

#include "subtitle/subtitle_document.h"
#include "toolkit/dialogs.h"

#include <QMainWindow>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <memory>

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace cuemender {
struct SpeechOfVideo;
class FrameCounter;
class MediaPlayer;
class SubtitleOverlay;
}
namespace toolkit {
class Edit;
class SubtitleView;
class FileDrop;
class TrackBar;
}

class TForm1 : public QMainWindow {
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
    QMenu* Edit1 = nullptr;   // conversion history
    QAction* UndoConversion1 = nullptr;
    QAction* RedoConversion1 = nullptr;
    QMenu* View1 = nullptr;   // what the view and the picture show
    QMenu* CharacterEncoding1 = nullptr;
    QActionGroup* EncodingChoices = nullptr;  // Auto-detect, then one item per known encoding
    QMenu* Tools1 = nullptr;
    QAction* SuggestSyncPoints1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;
    QWidget* FlatPanel = nullptr;
    toolkit::TrackBar* VideoTrackBar = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    toolkit::FileDrop* FileDrop1 = nullptr;  // files dropped on the window

    // Program state.
    int32_t CurrentLine = 0;
    QString SubtitleFileName;
    int32_t FirstPointLine = 0;
    int32_t FirstPointFrame = 0;
    int32_t LastPointLine = 0;
    int32_t LastPointFrame = 0;
    QSize VideoNaturalSize;  // the picture's own size, read right after a video opened
    cuemender::SubtitleDocument SubtitleDoc;  // the open subtitle, drawn by SubtitleEdit

    // Drawn over the picture (video/overlay_handlers.cpp): the subtitle lines of the frame shown
    // and a frame counter, each switched from the View menu. The player's drawing hook shares them.
    QAction* ShowSubtitles1 = nullptr;
    QAction* ShowFrameCounter1 = nullptr;
    std::shared_ptr<cuemender::SubtitleOverlay> OverlaySubtitles;
    std::shared_ptr<cuemender::FrameCounter> OverlayCounter;
    void CreateOverlay();
    void ShowSubtitles1Click();
    void ShowFrameCounter1Click();

    // Tools > Suggest Sync Points (resync/suggest_handlers.cpp): both points proposed from where
    // the video's sound has speech. The speech found is kept for the open video.
    std::shared_ptr<cuemender::SpeechOfVideo> VideoSpeech;
    void CreateToolsMenu();
    void SuggestSyncPoints1Click();
    // The command is enabled while a subtitle and a video with sound are open.
    void SuggestCommandChanged();

    // Handlers.
    void OpenSubClick();
    void SubtitleEditSelectionChange();
    void FirstSubFrameChange();
    void LastSubFrameChange();
    void OpenVidClick();
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void Save1Click();
    void Saveas1Click();
    void VideoPlayerNotify();
    void LastWantFrameChange();
    void VideoTrackBarChange();
    void FormClose();
    void Exit1Click();
    void FormResize();
    void FirstWantFrameChange();
    void About1Click();
    void UndoConversion1Click();
    void RedoConversion1Click();
    void EncodingClick(const QString& name);  // "" for Auto-detect

    // Routines on the window.
    void SelectSubtitleLine(int32_t index);
    void ConvertSubtitle();

    // Opening a file as the File menu does once the dialog has given a path (also for files
    // named on the command line or dropped on the window). Errors go to the caller.
    void OpenSubtitleFile(const QString& path);
    void OpenVideoFile(const QString& path);
    // Files named on the command line or dropped on the window: the subtitles, then the videos,
    // each as the menu opens it; an error shows its box and the next file is opened all the same.
    void OpenFiles(const QStringList& paths);
    // The same once the event loop runs (after the window is shown, after the drop is over).
    void OpenFilesLater(const QStringList& paths);
    // The subtitle's lines (or the way they are shown) changed: whatever follows them refreshes.
    void SubtitleLinesChanged();
    // The history of conversions changed: the Edit menu follows it.
    void ConversionStepsChanged();
    // The encoding menu follows the view's encoding (a newly opened file is detected anew).
    void EncodingChanged();
    // Undo and redo keys, wherever the focus is in the window. True when the key is one of them.
    bool HistoryKeyPressed(int key, Qt::KeyboardModifiers modifiers);

    enum class Point { First, Last };
    void StorePoint(Point point);
    void SwitchPoint();
    void AcceptFirstPoint();
    void ReturnToFirstPoint();
    void ConfirmConversion();
    void TogglePlayback();

    // Whether FormKeyDown acts on this key (such a key is consumed).
    bool KeyMapActsOn(int key) const;
    bool VideoChosen() const;

    static constexpr int DesignClientWidth = 662;
    static constexpr int DesignClientHeight = 581;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void CreateDocumentMenus();  // the Edit menu and the encoding choices in the View menu
    void WireEvents();
    void LayoutControls();
};
