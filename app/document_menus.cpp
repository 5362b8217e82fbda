// The Edit menu (undo and redo of conversions) and the character encodings at the end of the View
// menu.
#include "app/main.h"

#include "subtitle/text_encoding.h"
#include "toolkit/error_display.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

void TForm1::CreateDocumentMenus()
{
    UndoConversion1 = Edit1->addAction(QStringLiteral("&Undo Conversion"));
    UndoConversion1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoConversion1 = Edit1->addAction(QStringLiteral("&Redo Conversion"));
    RedoConversion1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {UndoConversion1, RedoConversion1}) {
        // The keys are taken with the window's other keys (HistoryKeyPressed), also from a frame
        // field that has an undo of its own; here they are only shown.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(false);
    }
    connect(UndoConversion1, &QAction::triggered, this, [this] { toolkit::Guard([this] { UndoConversion1Click(); }); });
    connect(RedoConversion1, &QAction::triggered, this, [this] { toolkit::Guard([this] { RedoConversion1Click(); }); });

    View1->addSeparator();  // hidden while nothing precedes it
    CharacterEncoding1 = View1->addMenu(QStringLiteral("Character &Encoding"));
    EncodingChoices = new QActionGroup(this);
    EncodingChoices->setExclusive(true);
    auto add = [this](const QString& text, const QString& name) {
        QAction* action = CharacterEncoding1->addAction(text);
        action->setCheckable(true);
        action->setData(name);
        EncodingChoices->addAction(action);
        connect(action, &QAction::triggered, this, [this, name] { toolkit::Guard([&] { EncodingClick(name); }); });
        return action;
    };
    add(QString(), QString())->setChecked(true);
    CharacterEncoding1->addSeparator();
    for (const cuemender::NamedEncoding& encoding : cuemender::KnownEncodings())
        add(QString::fromUtf8(encoding.label), QString::fromLatin1(encoding.name));
    EncodingChanged();
}
