// Undo and redo of conversions: every line back as it was, nothing else moved.
#include "app/main.h"

#include "toolkit/error_display.h"
#include "toolkit/subtitle_view.h"

#include <QAction>

namespace {

constexpr Qt::KeyboardModifiers kModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

void TForm1::UndoConversion1Click()
{
    // The view raises one selection change, so the active fields show the restored line;
    // CurrentLine, the points and the video stay.
    if (SubtitleDoc.UndoConversion()) {
        ConversionStepsChanged();
        SubtitleLinesChanged();
    }
}

void TForm1::RedoConversion1Click()
{
    if (SubtitleDoc.RedoConversion()) {
        ConversionStepsChanged();
        SubtitleLinesChanged();
    }
}

void TForm1::ConversionStepsChanged()
{
    UndoConversion1->setEnabled(SubtitleDoc.History().CanUndo());
    RedoConversion1->setEnabled(SubtitleDoc.History().CanRedo());
}

bool TForm1::HistoryKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & kModifierKeys;
    const bool undo = key == Qt::Key_Z && held == Qt::ControlModifier;
    const bool redo = (key == Qt::Key_Z && held == (Qt::ControlModifier | Qt::ShiftModifier)) ||
                      (key == Qt::Key_Y && held == Qt::ControlModifier);
    if (!undo && !redo)
        return false;
    toolkit::Guard([&] {
        if (undo)
            UndoConversion1Click();
        else
            RedoConversion1Click();
    });
    return true;
}
