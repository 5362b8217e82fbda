// The encoding the subtitle is shown in: the menu's choice re-decodes the view, the fields and
// the captions; the bytes stay as they are.
#include "app/main.h"

#include "subtitle/microdvd.h"
#include "subtitle/text_encoding.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>

void TForm1::EncodingClick(const QString& name)
{
    SubtitleEdit->SetEncoding(name.toStdString());
    EncodingChanged();
    // The active point's field and caption show the current line anew (the chain alone would stop
    // at a field whose digits read the same); a stored first point's caption too.
    SubtitleEditSelectionChange();
    if (FirstPoint->isEnabled()) {
        FirstSubFrameChange();
    } else {
        LastSubFrameChange();
        FirstSubtitle->setText(SubtitleEdit->Decode(cuemender::CaptionText(SubtitleEdit->LineText(FirstPointLine))));
    }
    SubtitleLinesChanged();
}

void TForm1::EncodingChanged()
{
    const QList<QAction*> choices = EncodingChoices->actions();
    QAction* automatic = choices.front();
    automatic->setText(QStringLiteral("&Auto-detect: ") +
                       QString::fromUtf8(cuemender::EncodingLabel(SubtitleEdit->DetectedEncoding())));
    // A chosen encoding other than the one shown (a newly opened file is detected anew) falls
    // back to Auto-detect.
    QAction* checked = EncodingChoices->checkedAction();
    if (checked == nullptr || (checked != automatic && checked->data().toString().toStdString() != SubtitleEdit->Encoding()))
        automatic->setChecked(true);
}
