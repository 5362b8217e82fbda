// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/main.h"

#include "app/features/file_kind.h"
#include "app/window/about.h"
#include "media/media_player.h"
#include "toolkit/anchors.h"
#include "toolkit/edit.h"
#include "toolkit/error_display.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>

namespace {

using namespace toolkit;

const QSize kDesignClient(TForm1::DesignClientWidth, TForm1::DesignClientHeight);
// The size of kSubtitleFile below, against which the view inside it is anchored; the two must
// change together.
const QSize kSubtitleFileDesign(646, 201);

// Sized in pixels, since the design rectangles are in pixels too; the style hint picks another
// sans-serif where the named family is not installed.
QFont WindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QFont CaptionFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    return font;
}

Edit* MakeFrameField(QWidget* parent, int left, bool readOnly)
{
    auto* edit = new Edit(parent);
    edit->setGeometry(left, 16, 121, 21);
    edit->setText(QStringLiteral("SubFileFrame"));
    edit->setReadOnly(readOnly);
    edit->setFocusPolicy(Qt::ClickFocus);  // reached by a click, never by Tab
    return edit;
}

QLabel* MakeCaption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(24, 40, 273, 18);
    label->setTextFormat(Qt::PlainText);  // subtitle text is never markup
    label->setFont(CaptionFont());
    label->setWordWrap(false);
    return label;
}

// Where each control of the client area goes, designed for 662 x 581.
struct Placement {
    // In the parent's coordinates, with the parent at its design size.
    QRect design;
    int anchors;
};
// In a client area 100 pixels wider, this box stays at 8 while the last point's box, held to the
// right edge, moves from 332 to 432. Both stay 322 wide.
const Placement kFirstPoint{{8, 0, 322, 65}, AnchorLeft | AnchorTop};
const Placement kLastPoint{{332, 0, 322, 65}, AnchorTop | AnchorRight};
const Placement kSubtitleFile{{8, 72, 646, 201}, AnchorLeft | AnchorTop | AnchorRight};
const Placement kSubtitleEdit{{2, 24, 642, 175}, AnchorAll};  // inside SubtitleFile
// The subtitle box above keeps its height, so extra height in the window goes to this one.
const Placement kVideoFile{{8, 272, 646, 249}, AnchorAll};
const Placement kTrackBar{{0, 524, 662, 41}, AnchorLeft | AnchorRight | AnchorBottom};
const Placement kStatusBar{{0, 562, 662, 19}, AnchorLeft | AnchorRight | AnchorBottom};

}  // namespace

// The order matters: WireEvents connects what the two steps before it made, the features get
// pointers to the same controls, and the layout comes last because it tells the features through
// Events.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Cuemender 0.1alpha"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/cuemender.png")));
    setFont(WindowFont());
    CreateControls();
    CreateMenu();
    WireEvents();
    CreateFeatures();

    // The design size is that of the client area alone, so the menu bar's height is added: a menu
    // 22 pixels high gives a window of 662 x 603.
    const int menuHeight = MainMenu->sizeHint().height();
    const QSize size(kDesignClient.width(), kDesignClient.height() + menuHeight);
    setMinimumSize(size);
    resize(size);
    // Qt sends no resize event before the window is shown, so the first layout is asked for here;
    // the event filter repeats it on each later resize.
    LayoutControls();
}

TForm1::~TForm1()
{
    // The application may already be gone when the window is destroyed. While it lives, its events
    // must no longer reach a window being taken apart.
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
    // The overlay callback uses Events, so it is cut off before the features and Events go.
    VideoPlayer->SetOverlay(nullptr);
    // The last built first: a feature goes before those it was handed.
    while (!Features.empty())
        Features.pop_back();
    // The view listens to the document, which goes before the window's children do.
    delete SubtitleEdit;
    // Deleting a child widget also takes it out of its parent, so SubtitleFile does not delete it
    // a second time.
    SubtitleEdit = nullptr;
}

// No change handler is attached until WireEvents, so the texts and ranges set here start none of
// the window's handlers.
void TForm1::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setBackgroundRole(QPalette::Window);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    FirstPoint = new QGroupBox(QStringLiteral("FirstPoint"), client);
    FirstSubtitle = MakeCaption(FirstPoint, QStringLiteral("First Subtitle Line"));
    FirstSubFrame = MakeFrameField(FirstPoint, 24, true);
    FirstWantFrame = MakeFrameField(FirstPoint, 176, true);
    FirstWantFrame->setText(QStringLiteral("WantedFrame"));

    // Disabling the box alone would not do. FlipActivePoint turns each control by its own
    // WA_ForceDisabled flag, which Qt sets on a widget disabled by name and not on one disabled
    // through its parent.
    LastPoint = new QGroupBox(QStringLiteral("LastPoint"), client);
    LastSubtitle = MakeCaption(LastPoint, QStringLiteral("Last Subtitle Line"));
    LastSubFrame = MakeFrameField(LastPoint, 24, false);
    LastWantFrame = MakeFrameField(LastPoint, 176, false);
    LastWantFrame->setText(QStringLiteral("WantedFrame"));
    // The last point starts inactive: the box and each of its controls are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{LastPoint, LastSubtitle, LastSubFrame, LastWantFrame})
        w->setEnabled(false);

    SubtitleFile = new QGroupBox(QStringLiteral("SubtitleFile"), client);
    SubtitleEdit = new SubtitleView(SubtitleDoc, SubtitleFile);
    SubtitleEdit->setEnabled(false);

    VideoFile = new QGroupBox(QStringLiteral("VideoFile"), client);
    FlatPanel = new QWidget(VideoFile);
    // Leaves a margin inside the 646 x 249 box: 2 pixels left, right and below, and 15 above for
    // the title.
    FlatPanel->setGeometry(2, 15, 642, 232);
    FlatPanel->hide();

    VideoTrackBar = new TrackBar(client);
    VideoTrackBar->setRange(0, 10);
    VideoTrackBar->setValue(0);
    VideoTrackBar->setEnabled(false);
    VideoTrackBar->setFocusPolicy(Qt::ClickFocus);

    StatusBar1 = new QStatusBar(client);
    StatusBar1->setSizeGripEnabled(true);

    VideoPlayer = new cuemender::MediaPlayer(this);
    VideoPlayer->SetAutoRewind(true);
    VideoPlayer->SetDisplay(FlatPanel);

    // The menu is the only way in with the mouse; no control is a tab stop.
    setTabOrder(FirstPoint, LastPoint);
}

void TForm1::CreateMenu()
{
    MainMenu = menuBar();
    File1 = MainMenu->addMenu(QStringLiteral("&File"));
    OpenSubtitle1 = File1->addAction(QStringLiteral("Open S&ubtitle"));
    OpenVideo1 = File1->addAction(QStringLiteral("Open &Video"));
    Save1 = File1->addAction(QStringLiteral("&Save"));
    Saveas1 = File1->addAction(QStringLiteral("Save &as..."));
    Exit1 = File1->addAction(QStringLiteral("&Exit"));
    Edit1 = MainMenu->addMenu(QCoreApplication::translate("MainMenu", "&Edit"));
    View1 = MainMenu->addMenu(QCoreApplication::translate("MainMenu", "&View"));
    Tools1 = MainMenu->addMenu(QCoreApplication::translate("MainMenu", "&Tools"));
    Help1 = MainMenu->addMenu(QStringLiteral("&Help"));
    About1 = Help1->addAction(QStringLiteral("&About"));

    // Labels and pattern lists alternate, parted by '|'. OpenSubClick puts one more pair in front
    // of a copy and selects it as filter 1, so this text must begin with a label.
    OpenDialog1.Filter = QStringLiteral("All|*.*|MDVD Sub Files|*.sub|Video Files|") +
                         VideoFilePatterns().join(QLatin1Char(';')) + QStringLiteral("|SubRip Files|*.srt");
}

void TForm1::WireEvents()
{
    // Change events are plain calls; only entries from Qt are guarded.
    auto guarded = [this](void (TForm1::*handler)()) {
        // The handler is captured by value, as the returned function is called long after guarded
        // has ended.
        return [this, handler] { Guard([&] { (this->*handler)(); }); };
    };
    connect(OpenSubtitle1, &QAction::triggered, this, guarded(&TForm1::OpenSubClick));
    connect(OpenVideo1, &QAction::triggered, this, guarded(&TForm1::OpenVidClick));
    connect(Save1, &QAction::triggered, this, guarded(&TForm1::Save1Click));
    connect(Saveas1, &QAction::triggered, this, guarded(&TForm1::Saveas1Click));
    connect(Exit1, &QAction::triggered, this, guarded(&TForm1::Exit1Click));
    connect(About1, &QAction::triggered, this, guarded(&TForm1::About1Click));

    // Nothing in these callbacks catches an error: it travels back to whatever changed the
    // control, and on to the Guard at the entry from Qt.
    SubtitleEdit->OnSelectionChange = [this] { SubtitleEditSelectionChange(); };
    FirstSubFrame->OnChange = [this] { FirstSubFrameChange(); };
    LastSubFrame->OnChange = [this] { LastSubFrameChange(); };
    FirstWantFrame->OnChange = [this] { FirstWantFrameChange(); };
    LastWantFrame->OnChange = [this] { LastWantFrameChange(); };
    VideoTrackBar->OnChange = [this] { VideoTrackBarChange(); };
    VideoPlayer->OnNotify = guarded(&TForm1::VideoPlayerNotify);
    VideoPlayer->OnNotifyError = [](const std::exception& e) { ShowError(e); };
    // With 100 frames, a frame of 120 is reported as 99; with a length of 0 the result is 0, never
    // negative.
    VideoPlayer->SetOverlay([this](QPainter& painter, const QRect& picture, int32_t frame) {
        // Past the last frame the last picture stays: features name the frame shown.
        Events.PictureShown(painter, picture, std::min(frame, std::max(VideoPlayer->Length() - 1, 0)));
    });

    centralWidget()->installEventFilter(this);
    // Installed on the application to see keys whichever widget they are meant for; eventFilter
    // then sorts out those of this window.
    qApp->installEventFilter(this);
}

void TForm1::LayoutControls()
{
    const QSize client = centralWidget()->size();
    auto place = [&](QWidget* w, const Placement& p, const QSize& designParent, const QSize& parent) {
        w->setGeometry(Anchored(p.design, designParent, parent, p.anchors));
    };
    place(FirstPoint, kFirstPoint, kDesignClient, client);
    place(LastPoint, kLastPoint, kDesignClient, client);
    place(SubtitleFile, kSubtitleFile, kDesignClient, client);
    // Placed after SubtitleFile because it is anchored to the size that box has just been given.
    place(SubtitleEdit, kSubtitleEdit, kSubtitleFileDesign, SubtitleFile->size());
    QRect videoBox = Anchored(kVideoFile.design, kDesignClient, client, kVideoFile.anchors);
    // The box is applied only after the features have been told, so what they change in it on the
    // way counts.
    Events.LayingOut(videoBox, client);
    VideoFile->setGeometry(videoBox);
    place(VideoTrackBar, kTrackBar, kDesignClient, client);
    place(StatusBar1, kStatusBar, kDesignClient, client);
    // The track bar reaches down to 524 + 41 = 565 while the status bar begins at 562, so the
    // status bar is lifted above the three shared rows.
    StatusBar1->raise();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        // The controls are placed first, so that FormResize finds their new sizes. Returning false
        // lets the central widget handle the event as well.
        LayoutControls();
        Guard([this] { FormResize(); });
        return false;
    }
    // An application-wide filter also sees key events sent to objects that are no widgets, such as
    // the native window; the check makes the cast below valid.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Every key pressed in this window reaches the key map first, once, but none while a
        // modal box is open. A key the map acts on is consumed.
        auto* widget = static_cast<QWidget*>(watched);
        // A key goes first to the window's focus widget (or the window itself); a key passed on
        // to a parent comes by here again and is not handled twice.
        QWidget* receiver = focusWidget() != nullptr ? focusWidget() : this;
        if (widget != receiver || widget->window() != this || QApplication::activeModalWidget() != nullptr)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        // If a feature throws here, the error is shown, taken stays false and the key goes on to
        // the key map.
        Guard([&] { taken = Events.KeyPressed(key->key(), key->modifiers()); });
        if (taken)
            return true;
        // Asked before the key is handled, because handling can change the answer: Escape makes
        // the first point active, after which KeyMapActsOn would say false and the key would be
        // passed on.
        const bool acts = KeyMapActsOn(key->key());
        Guard([&] { FormKeyDown(key->key(), key->modifiers()); });
        return acts;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Unsaved work is asked about first; kept, the window stays open as it was.
    bool leave = false;
    // An error while asking leaves this false, so the window stays open and the work is kept.
    Guard([&] { leave = Events.LeavingDocument(); });
    if (!leave) {
        event->ignore();
        return;
    }
    // An error in FormClose is shown but does not stop the window from closing.
    Guard([this] { FormClose(); });
    event->accept();
}

void TForm1::Exit1Click()
{
    // QCoreApplication::exit ends the event loop without a close event, so closeEvent does not ask
    // and the question is put here.
    if (!Events.LeavingDocument())
        return;
    QCoreApplication::exit(0);
}

void TForm1::About1Click()
{
    // While the box is open it is the active modal widget, and eventFilter leaves all keys alone.
    if (AboutBox != nullptr)
        AboutBox->exec();
}

// Goes by the player's file name, not by whether it is playing. KeyMapActsOn and FormKeyDown both
// ask here, so they agree on Space and the left and right arrows.
bool TForm1::VideoChosen() const
{
    return !VideoPlayer->FileName().isEmpty();
}
