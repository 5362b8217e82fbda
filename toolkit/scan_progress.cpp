// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/scan_progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProgressDialog>

#include <memory>

namespace cuemender {

namespace {

constexpr qint64 kShowAfterMilliseconds = 500;
constexpr int kSteps = 1000;
// Room in the title bar besides the title: the window manager's icon and buttons.
constexpr int kTitleBarRoom = 160;

// A width at which the window manager shows the whole title: title bars often use a larger,
// bolder font than the dialog, so a third is added to the title's width in the dialog's font.
int TitleWidth(const QWidget& dialog, const QString& title)
{
    const int text = QFontMetrics(dialog.font()).horizontalAdvance(title);
    return text + text / 3 + kTitleBarRoom;
}

struct DialogState {
    QString fileName;
    QString title;
    QElapsedTimer clock;
    std::unique_ptr<QProgressDialog> dialog;
};

}  // namespace

std::function<bool(double)> MakeScanProgressDialog(const QString& fileName)
{
    return MakeScanProgressDialog(fileName, QProgressDialog::tr("Opening video"));
}

std::function<bool(double)> MakeScanProgressDialog(const QString& fileName, const QString& title)
{
    auto state = std::make_shared<DialogState>();
    state->fileName = fileName;
    state->title = title;
    state->clock.start();
    return [state](double fraction) {
        if (!state->dialog) {
            if (state->clock.elapsed() < kShowAfterMilliseconds ||
                qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
                return true;
            state->dialog = std::make_unique<QProgressDialog>(
                QProgressDialog::tr("Reading %1...").arg(QFileInfo(state->fileName).fileName()),
                QProgressDialog::tr("Cancel"), 0, kSteps, QApplication::activeWindow());
            state->dialog->setWindowTitle(state->title);
            state->dialog->setMinimumWidth(TitleWidth(*state->dialog, state->title));
            state->dialog->setWindowModality(Qt::ApplicationModal);
            state->dialog->setMinimumDuration(0);
            state->dialog->show();
        }
        state->dialog->setValue(static_cast<int>(fraction * kSteps));
        QCoreApplication::processEvents();
        return !state->dialog->wasCanceled();
    };
}

}  // namespace cuemender
