// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/standard_shortcuts.h"

#include "app/features/key_guide.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/error_display.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <vector>

namespace cuemender {

namespace {

// Gives the menu items their keys and builds the key guide from the menu bar as it stands.
// MenuRows walks the top menus, AddMenuRows turns their items into rows, and Plain cleans the
// labels. GuideText and ShowGuide both start from those rows, one for text and one for HTML in a
// dialog. The rows are collected afresh at each call, so a changed label or key shows up the next
// time.
std::string Plain(QString text)
{
    // Drops each ampersand that no other follows: "E&xit" gives "Exit", and "A && B" keeps one, "A
    // & B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.toStdString();
}

void AddMenuRows(std::vector<KeyGuideRow>& rows, const QMenu* menu, const std::string& path)
{
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const std::string name = path + " > " + Plain(action->text());
        if (action->menu() != nullptr) {
            rows.push_back({"", name});  // a list of choices such as the encodings
            continue;
        }
        std::string keys;
        // Several keys on one item share a row, joined by commas; an item without keys keeps its
        // row with an empty key text.
        for (const QKeySequence& key : action->shortcuts())
            keys += (keys.empty() ? "" : ", ") + key.toString(QKeySequence::NativeText).toStdString();
        rows.push_back({keys, name});
    }
}

}  // namespace

StandardShortcuts::StandardShortcuts(const WindowParts& window) : window_(window)
{
    window.OpenSubtitle1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    window.OpenVideo1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    window.Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.Saveas1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    window.Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    guide_ = new QAction(QCoreApplication::translate("StandardShortcuts", "&Keyboard and Workflow..."), window.Help1);
    guide_->setShortcut(QKeySequence(Qt::Key_F1));
    window.Help1->insertAction(window.About1, guide_);
    // The lambda uses this object, so context_ is the receiver: the connection goes when the
    // member is destroyed.
    QObject::connect(guide_, &QAction::triggered, &context_, [this] { toolkit::Guard([this] { ShowGuide(); }); });
}

std::vector<KeyGuideRow> StandardShortcuts::MenuRows() const
{
    std::vector<KeyGuideRow> rows;
    // An entry placed directly on the menu bar without a menu gets no row.
    for (const QAction* top : window_.MainMenu->actions()) {
        if (top->menu() != nullptr)
            AddMenuRows(rows, top->menu(), Plain(top->text()));
    }
    return rows;
}

QString StandardShortcuts::GuideText() const
{
    return QString::fromStdString(KeyGuideText(MenuRows()));
}

void StandardShortcuts::ShowGuide()
{
    // The box lives on the stack and exec() blocks until it is closed. The page, buttons and
    // layout are its children and are deleted with it.
    QDialog box(window_.Window);
    box.setObjectName(QStringLiteral("KeyGuide"));
    box.setWindowTitle(QCoreApplication::translate("StandardShortcuts", "Keyboard and Workflow"));
    auto* page = new QTextBrowser(&box);
    page->setHtml(QString::fromStdString(KeyGuideHtml(MenuRows())));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &box);
    // Close has the reject role, so the button box emits rejected; without this connection the
    // button would leave the box open.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(page);
    layout->addWidget(buttons);
    box.resize(620, 680);
    box.exec();
}

}  // namespace cuemender
