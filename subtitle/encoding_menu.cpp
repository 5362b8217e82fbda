// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/encoding_menu.h"

#include "app/main.h"
#include "subtitle/microdvd.h"
#include "subtitle/text_encoding.h"
#include "toolkit/error_display.h"
#include "toolkit/subtitle_view.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace cuemender {

EncodingMenu::EncodingMenu(TForm1& window) : window_(window)
{
    window.View1->addSeparator();  // hidden while nothing precedes it
    window.CharacterEncoding1 = window.View1->addMenu(QStringLiteral("Character &Encoding"));
    window.EncodingChoices = new QActionGroup(window.CharacterEncoding1);
    window.EncodingChoices->setExclusive(true);
    auto add = [&](const QString& text, const QString& name) {
        QAction* action = window.CharacterEncoding1->addAction(text);
        action->setCheckable(true);
        action->setData(name);
        window.EncodingChoices->addAction(action);
        QObject::connect(action, &QAction::triggered, &context_,
                         [this, name] { toolkit::Guard([&] { Choose(name); }); });
        return action;
    };
    add(QString(), QString())->setChecked(true);
    window.CharacterEncoding1->addSeparator();
    for (const NamedEncoding& encoding : KnownEncodings())
        add(QString::fromUtf8(encoding.label), QString::fromLatin1(encoding.name));
    ShowChoice();
    window.SubtitleDoc.AddListener(this);
}

EncodingMenu::~EncodingMenu()
{
    window_.SubtitleDoc.RemoveListener(this);
}

void EncodingMenu::Choose(const QString& name)
{
    TForm1& w = window_;
    w.SubtitleEdit->SetEncoding(name.toStdString());
    // The active point's field and caption show the current line anew (the chain alone would stop
    // at a field whose digits read the same); a stored first point's caption too.
    w.SubtitleEditSelectionChange();
    if (w.FirstPoint->isEnabled()) {
        w.FirstSubFrameChange();
    } else {
        w.LastSubFrameChange();
        w.FirstSubtitle->setText(w.SubtitleEdit->Decode(CaptionText(w.SubtitleEdit->LineText(w.FirstPointLine))));
    }
}

void EncodingMenu::ShowChoice()
{
    const QList<QAction*> choices = window_.EncodingChoices->actions();
    QAction* automatic = choices.front();
    automatic->setText(QStringLiteral("&Auto-detect: ") +
                       QString::fromUtf8(EncodingLabel(window_.SubtitleEdit->DetectedEncoding())));
    // A chosen encoding other than the one shown (a newly opened file is detected anew) falls
    // back to Auto-detect.
    QAction* checked = window_.EncodingChoices->checkedAction();
    if (checked == nullptr ||
        (checked != automatic && checked->data().toString().toStdString() != window_.SubtitleEdit->Encoding()))
        automatic->setChecked(true);
}

}  // namespace cuemender
