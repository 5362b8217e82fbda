// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard commands of the main window.
#include "app/window/main.h"

#include "subtitle/microdvd.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QGroupBox>

namespace {

constexpr int kPageLines = 23;
constexpr int kFrameJump = 1000;

// Only these three modifiers are compared, so the keypad flag Qt may add to arrow keys does not
// matter. With Shift and Ctrl together neither test holds, and the arrow makes a plain step.
bool ShiftAlone(Qt::KeyboardModifiers m)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
}

bool CtrlAlone(Qt::KeyboardModifiers m)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

}  // namespace

// Has to agree with the switch in FormKeyDown: eventFilter withholds a key from the focused widget
// when this says true. A key missing here would be acted on and still reach that widget.
bool TForm1::KeyMapActsOn(int key) const
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    case Qt::Key_Escape: return !FirstPoint->isEnabled();
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Right: return VideoChosen();
    default: return false;
    }
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    const bool firstActive = FirstPoint->isEnabled();
    // CurrentLine is set first because the selection handler reads it, not the index. It may be
    // out of range for a moment; SelectSubtitleLine brings both back to the first or last line.
    auto moveLine = [this](int32_t line) {
        CurrentLine = line;
        SelectSubtitleLine(CurrentLine);
    };
    auto stepFrame = [&](bool forward) {
        toolkit::Edit* field = firstActive ? FirstWantFrame : LastWantFrame;
        auto write = [field](int64_t frame) {
            field->SetText(QString::fromStdString(cuemender::FormatFrameNumber(static_cast<int32_t>(frame))));
        };
        const int64_t p = VideoTrackBar->Position();
        if (ShiftAlone(shift))
            write(forward ? p + kFrameJump : p - kFrameJump);
        else if (CtrlAlone(shift))
            write(forward ? VideoTrackBar->Max() : 0);
        // The position is read anew because the jump may have moved the bar through the field's
        // change event. From 500, Shift+Right writes 1500 and, once the bar has followed, 1501.
        const int64_t p2 = VideoTrackBar->Position();
        write(forward ? p2 + 1 : p2 - 1);
    };

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // AcceptFirstPoint makes the last point active, so the next Return asks about the
        // conversion.
        if (firstActive)
            AcceptFirstPoint();
        else
            ConfirmConversion();
        break;
    case Qt::Key_Escape:
        if (!firstActive)
            ReturnToFirstPoint();
        break;
    case Qt::Key_Space:
        if (VideoChosen())
            TogglePlayback();
        break;
    case Qt::Key_PageUp: moveLine(CurrentLine - kPageLines); break;
    case Qt::Key_PageDown: moveLine(CurrentLine + kPageLines); break;
    case Qt::Key_End: moveLine(SubtitleEdit->LineCount() - 1); break;
    case Qt::Key_Home: moveLine(0); break;
    case Qt::Key_Up: moveLine(CurrentLine - 1); break;
    case Qt::Key_Down: moveLine(CurrentLine + 1); break;
    case Qt::Key_Left:
        if (VideoChosen())
            stepFrame(false);
        break;
    case Qt::Key_Right:
        if (VideoChosen())
            stepFrame(true);
        break;
    default: break;
    }
}
