// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/encoding_menu.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/microdvd.h"
#include "subtitle/subtitle_document.h"
#include "subtitle/text_encoding.h"
#include "toolkit/error_display.h"
#include "toolkit/subtitle_view.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace cuemender {

// Builds the items once; from then on ShowChoice only changes the first item's text and the check
// mark.
EncodingMenu::EncodingMenu(const WindowParts& window) : window_(window)
{
    window.View1->addSeparator();  // hidden while nothing precedes it
    menu_ = window.View1->addMenu(QCoreApplication::translate("EncodingMenu", "Character &Encoding"));
    choices_ = new QActionGroup(menu_);
    choices_->setExclusive(true);
    auto add = [&](const QString& text, const QString& name) {
        QAction* action = menu_->addAction(text);
        action->setCheckable(true);
        action->setData(name);
        choices_->addAction(action);
        // The items belong to the menu, which the window owns and which may outlive this feature.
        // With context_ as receiver, the connection ends when the feature is destroyed. The name
        // is captured by value because the handler runs long after `add` has returned.
        QObject::connect(action, &QAction::triggered, &context_,
                         [this, name] { toolkit::Guard([&] { Choose(name); }); });
        return action;
    };
    // Must be the first item added, because ShowChoice takes the front of the group as
    // Auto-detect. It gets its text there too.
    add(QString(), QString())->setChecked(true);
    menu_->addSeparator();
    for (const NamedEncoding& encoding : KnownEncodings())
        add(QCoreApplication::translate("TextEncoding", encoding.label), QString::fromLatin1(encoding.name));
    ShowChoice();
    document_ = window.SubtitleDoc.Connect(this);
}

EncodingMenu::~EncodingMenu() = default;

void EncodingMenu::Choose(const QString& name)
{
    // Set before the window is told to show it, so that the refresh finds the new encoding.
    window_.SubtitleEdit->SetEncoding(name.toStdString());
    window_.Commands.ShowNewEncoding();
}

void EncodingMenu::ShowChoice()
{
    const QList<QAction*> choices = choices_->actions();
    QAction* automatic = choices.front();
    automatic->setText(QCoreApplication::translate("EncodingMenu", "&Auto-detect: %1")
                           .arg(QCoreApplication::translate(
                               "TextEncoding", EncodingLabel(window_.SubtitleEdit->DetectedEncoding()).c_str())));
    // A chosen encoding other than the one shown (a newly opened file is detected anew) falls
    // back to Auto-detect.
    QAction* checked = choices_->checkedAction();
    // Example: an encoding is checked, then a new file is loaded and Encoding() no longer returns
    // that name, so the mark moves to Auto-detect. setChecked does not emit triggered, so Choose
    // is not run again.
    if (checked == nullptr ||
        (checked != automatic && checked->data().toString().toStdString() != window_.SubtitleEdit->Encoding()))
        automatic->setChecked(true);
}

}  // namespace cuemender
